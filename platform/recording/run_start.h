// The state a run begins from, taken from the program as the run's scene is about to be built
// (the store, the engine's clock and screen values, both random generators, the components'
// class-wide fields) and put back the same way in a replay's loop.
#pragma once

#include "platform/recording/recording.h"

namespace ads {
class HouseAds;
}

namespace replay {

// Everything but the simulation version, the wall-clock start, the ticket and the scene.
void CaptureRunStart(RunStart& start, bool sideways);
// Puts back all of it but the store, which the replay's own store receives (FillStore).
void ApplyRunStart(const RunStart& start);
void FillStore(const RunStart& start);
// The adverts' service as the run finds it; and put back into a replay's house adverts.
AdvertsState CaptureAdverts();
void ApplyAdverts(const AdvertsState& state, ads::HouseAds& house);
// What a run's first frame begins from, beyond its scene's start: the class-wide fields and
// the random generators as they are then.
void CaptureFirstFrame(RunStart& start);
void ApplyFirstFrame(const RunStart& start);
// The components' class-wide fields alone.
void CaptureShared(std::vector<SharedValue>& values);
void ApplyShared(const std::vector<SharedValue>& values);

// What a replay changes of the program's own values, kept to be given back when it is done.
class ProgramValues {
public:
    ProgramValues();  // takes them now
    void Restore() const;

private:
    RunStart kept_;
};

}  // namespace replay
