/*
 * Shows reminders as browser notifications. Show works only once permission is granted, and
 * Prepare arranges for the question to be asked.
 */
#include "platform/web/WebNotificationDisplay.h"

#include <emscripten.h>

// clang-format off
EM_JS(int, td_notify_show, (const char* title, const char* body), {
    if (typeof Notification === 'undefined' || Notification.permission !== 'granted') return 0;
    try {
        new Notification(UTF8ToString(title), {body: UTF8ToString(body)});
        return 1;
    } catch (e) {
        return 0;
    }
});

// Does nothing once the player has decided or the listener is set. The listener removes itself on
// the first press, so one page visit asks at most once.
EM_JS(void, td_notify_prepare, (), {
    if (typeof Notification === 'undefined' || Notification.permission !== 'default' || Module.tdNotifyAsked) return;
    Module.tdNotifyAsked = true;
    const ask = () => {
        document.removeEventListener('pointerdown', ask, true);
        Notification.requestPermission();
    };
    document.addEventListener('pointerdown', ask, true);
});
// clang-format on

namespace td {

bool WebNotificationDisplay::Show(const ShownNotification& n) {
    return td_notify_show(n.title.c_str(), n.text.c_str()) != 0;
}

void WebNotificationDisplay::Prepare() { td_notify_prepare(); }

}  // namespace td
