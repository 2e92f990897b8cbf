/*
 * Passes the kind on unfiltered; RecordMissionEvent decides whether it counts.
 */
#include "missions/mission_events.h"

#include "missions/mission_manager.h"

void ReportMissionEvent(MissionEventKind kind) {
    if (MissionManager* tracker = MissionManager::instance.get()) tracker->RecordMissionEvent(kind);
}
