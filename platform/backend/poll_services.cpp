/*
 * Polls HTTP, then the social network, then adverts, handing the advert service to the run
 * recorder just before its reports come in.
 */
#include "platform/backend/poll_services.h"

#include "platform/ads/ad_service.h"
#include "platform/net/http.h"
#include "platform/recording/recorder.h"
#include "platform/social/social_service.h"

namespace backend {

void PollServices() {
    net::Current().Poll();
    social::Current().Poll();
    ads::Service& adverts = ads::Current();
    replay::Recorder::AdvertsDelivering(adverts);
    adverts.Poll();
}

}  // namespace backend
