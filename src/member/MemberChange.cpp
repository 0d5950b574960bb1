/*
 * Sends a change to the member's data on behalf of a screen and turns the reply into a `done` call
 * or a toast. read maps the reply envelope onto a ScreenLoad::Reading. send covers the request
 * with the screen's HUD and guards both reply blocks with a QPointer. It then routes the reading
 * to done, to the server's refusal text, or to the failed-request text.
 */
#include "member/MemberChange.h"

#include "core/BaseViewController.h"
#include "core/NetWorking.h"
#include "core/ReplyEnvelope.h"

#include <QJsonObject>
#include <QPointer>

namespace MemberChange {

ScreenLoad::Reading read(const QJsonValue &reply)
{
    ScreenLoad::Reading reading;
    const ReplyEnvelope envelope = ReplyEnvelope::read(reply);
    // An envelope that is not well formed returns the reading as it was constructed.
    if (!envelope.wellFormed)
        return reading;
    reading.kind = envelope.ok ? ScreenLoad::Reading::Accepted : ScreenLoad::Reading::Refused;
    if (envelope.ok)
        reading.msg = envelope.msg;
    else
        reading.text = envelope.words();
    return reading;
}

void send(BaseViewController *screen, const QString &path, const QVariantMap &parameters, const QString &refusedText,
          std::function<void(const QJsonValue &msg)> done, std::function<void()> ended)
{
    if (!screen)
        return;
    screen->showHUD();
    QPointer<BaseViewController> self(screen);
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(path), parameters, screen,
        [self, refusedText, done, ended](const QJsonValue &reply) {
            // If the screen has gone by the time the reply arrives, nothing runs: neither the HUD,
            // nor ended, nor done.
            if (!self)
                return;
            self->hideHUD();
            // ended runs before done or the toast, so a caller's busy flag is already reset when
            // done runs.
            if (ended)
                ended();
            const ScreenLoad::Reading reading = read(reply);
            switch (reading.kind) {
            case ScreenLoad::Reading::Accepted:
                if (done)
                    done(reading.msg);
                break;
            case ScreenLoad::Reading::Refused:
                // When the server gives no text, the caller's refusedText is shown instead.
                self->showTool(reading.text.isEmpty() ? refusedText : reading.text);
                break;
            case ScreenLoad::Reading::Failed:
                self->showTool(ScreenLoad::failedRequestText());
                break;
            }
        },
        [self, ended] {
            if (!self)
                return;
            self->hideHUD();
            if (ended)
                ended();
            self->showTool(ScreenLoad::failedRequestText());
        });
}

} // namespace MemberChange
