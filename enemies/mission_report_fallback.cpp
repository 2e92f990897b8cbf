// Until the mission tracker is part of the build, mission events from the fight go nowhere.
// A weak definition: the tracker's own ReportMissionEvent replaces it at link time. Remove this
// file once missions/mission_events.cpp is on main.
#include "missions/mission_events.h"

__attribute__((weak)) void ReportMissionEvent(MissionEventKind) {}
