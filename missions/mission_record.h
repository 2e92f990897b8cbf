// The in-run mission records MissionManager.mission1 ... mission25: per challenge its
// description, the fields of its kind (targets, counters, window) and its completed flag.
// Every record holds storage for all kinds; each registers only the fields its mission's
// challenges use, in the order of the catalogue, so a record lists exactly its own fields.
#pragma once

#include <cstdint>
#include <string>

#include "missions/mission_catalogue.h"
#include "platform/engine/reflect.h"

struct MissionRecordData {
    std::string challenge1Name, challenge2Name, challenge3Name;
    bool challenge1Completed = false, challenge2Completed = false, challenge3Completed = false;
    int32_t starsAmount = 0, collectedStars = 0, runningStars = 0;
    int32_t setScore = 0, scoredAmount = 0, runningScore = 0;
    int32_t killAmount = 0, diedBoss = 0;
    float setCountdown = 0;
    int32_t damage = 0, healthCount = 0, poweupsCount = 0;

    std::string& ChallengeName(int k);  // k = 1 to 3
    bool& ChallengeCompleted(int k);
    // An int field of the record; setCountdown (the only float) has its own member.
    int32_t& Int(RecordField f);

    // Targets, window lengths and descriptions of the catalogue, counters at 0.
    void Configure(int missionIndex);

    static int32_t MissionRecordData::*IntMember(RecordField f);

private:
    int32_t unusedField_ = 0;  // what Int() gives for a field that is not an int
};

namespace mission_record_detail {

// Registers the fields of mission `number` on a record type derived from MissionRecordData.
template <class R>
void ReflectFields(reflect::Builder<R>& b, int number) {
    const MissionDef& def = MissionDefinition(number - 1);
    for (int k = 1; k <= kChallengesPerMission; ++k) {
        std::string prefix = "challenge" + std::to_string(k);
        std::string MissionRecordData::*names[] = {&MissionRecordData::challenge1Name,
                                                   &MissionRecordData::challenge2Name,
                                                   &MissionRecordData::challenge3Name};
        bool MissionRecordData::*flags[] = {&MissionRecordData::challenge1Completed,
                                            &MissionRecordData::challenge2Completed,
                                            &MissionRecordData::challenge3Completed};
        b.field((prefix + "Name").c_str(), static_cast<std::string R::*>(names[k - 1]));
        for (RecordField f : def.challenges[k - 1].record.fields) {
            if (f == RecordField::None) continue;
            if (f == RecordField::setCountdown)
                b.field("setCountdown", static_cast<float R::*>(&MissionRecordData::setCountdown));
            else
                b.field(RecordFieldName(f),
                        static_cast<int32_t R::*>(MissionRecordData::IntMember(f)));
        }
        b.field((prefix + "Completed").c_str(), static_cast<bool R::*>(flags[k - 1]));
    }
}

}  // namespace mission_record_detail

// The record of mission N (1 to 25).
template <int N>
struct Mission : MissionRecordData {
    static_assert(N >= 1 && N <= kMissionCount);
    static void Reflect(reflect::Builder<Mission>& b) {
        mission_record_detail::ReflectFields(b, N);
    }
};
