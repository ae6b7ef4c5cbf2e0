// The answers of the game server and the social network that the friends' features read: the
// stored data's hash, the stored levels, the notification list, an accept's answer, the "/me"
// record and the request dialog's answer. The same bytes go to every reader.
#include <string>

#include "FuzzInput.h"
#include "online/NotificationAccept.h"
#include "online/Notifications.h"
#include "online/SocialAnswers.h"
#include "online/UserDataSync.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QuietLog quiet;
    const std::string text = fuzzText(data, size);
    (void)readServerHash(text);
    (void)readServerLevels(text);
    if (const auto list = readNotificationList(text)) {
        (void)notificationEntries(*list);
    }
    (void)readAcceptAnswer(text);
    (void)readMeRecord(text);
    (void)readDialogAnswer(text);
    return 0;
}
