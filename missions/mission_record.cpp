/*
 * Holds one mission's names, targets, counters and flags, and lets catalogue-driven code reach
 * them by number or by RecordField. Configure fills a blank record from the mission's definition;
 * afterwards Int turns the field a challenge names into the matching member, so one routine can
 * serve every mission.
 */
#include "missions/mission_record.h"

std::string& MissionRecordData::ChallengeName(int k) {
    // Any k other than 1 or 2 lands on the third challenge, so callers must keep k within 1 to 3.
    return k == 1 ? challenge1Name : k == 2 ? challenge2Name : challenge3Name;
}

bool& MissionRecordData::ChallengeCompleted(int k) {
    return k == 1 ? challenge1Completed : k == 2 ? challenge2Completed : challenge3Completed;
}

int32_t& MissionRecordData::Int(RecordField f) {
    return this->*IntMember(f);
}

void MissionRecordData::Configure(int missionIndex) {
    *this = MissionRecordData{};
    // A bad index leaves the record blank, since the reset has already happened.
    if (!IsMissionIndex(missionIndex)) return;
    const MissionDef& def = MissionDefinition(missionIndex);
    for (int k = 1; k <= kChallengesPerMission; ++k) {
        const ChallengeDef& c = def.challenges[k - 1];
        ChallengeName(k) = c.description;
        RecordField targetField = c.record.fields[0];
        // The countdown is a float and cannot be reached through an int32_t member pointer, so a
        // window of 30 is set directly as 30.0.
        if (targetField == RecordField::setCountdown)
            setCountdown = static_cast<float>(c.target);
        else if (targetField != RecordField::None)
            Int(targetField) = c.target;
    }
}

int32_t MissionRecordData::*MissionRecordData::IntMember(RecordField f) {
    using R = MissionRecordData;
    switch (f) {
        case RecordField::starsAmount:
            return &R::starsAmount;
        case RecordField::collectedStars:
            return &R::collectedStars;
        case RecordField::runningStars:
            return &R::runningStars;
        case RecordField::setScore:
            return &R::setScore;
        case RecordField::scoredAmount:
            return &R::scoredAmount;
        case RecordField::runningScore:
            return &R::runningScore;
        case RecordField::killAmount:
            return &R::killAmount;
        case RecordField::diedBoss:
            return &R::diedBoss;
        case RecordField::damage:
            return &R::damage;
        case RecordField::healthCount:
            return &R::healthCount;
        case RecordField::poweupsCount:
            return &R::poweupsCount;
        case RecordField::None:
        case RecordField::setCountdown:
            break;
    }
    // Fields without an integer member share this one, so Int can return a valid reference for
    // them too.
    return &R::unusedField_;
}
