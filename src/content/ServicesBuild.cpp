// The main scene's platform-service components: the remote configuration,
// push and analytics starter, the come-back reminder with its weekly table,
// and the reminder service's two quiet components.
#include "content/SceneParts.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "services/CallNotifications.h"
#include "services/IOSNotification.h"
#include "services/NotificationManager.h"
#include "services/RemoteServicesControl.h"

namespace td {

void BuildPlatformServices(World& w) {
    GameObject* root = w.CreateObject("PlatformServices");
    root->AddComponent<RemoteServicesControl>();
    root->AddComponent<NotificationManager>();
    root->AddComponent<IOSNotification>();
    auto* reminders = root->AddComponent<CallNotifications>();
    // Monday to Sunday. Weekday reminders come after work or school; at the
    // weekend in the morning, before the day fills up.
    reminders->dayOfWeek = {
        {"Monday", true, "18:30"},   {"Tuesday", true, "18:30"}, {"Wednesday", true, "18:30"},
        {"Thursday", true, "18:30"}, {"Friday", true, "17:00"},  {"Saturday", true, "10:00"},
        {"Sunday", true, "10:00"},
    };
    reminders->minDate = 4;
    reminders->loopRemind = true;
    RegisterServicesDump();
}

}  // namespace td
