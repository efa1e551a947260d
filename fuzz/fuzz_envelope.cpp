// The message envelope as the client reads a shop server's answer and the shop server reads a
// request: any bytes. An envelope that was read must survive writing and reading again.
#include "FuzzCheck.h"
#include "TavrinMessage.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const TavrinMessage message = TavrinMessage::fromBytes(bytes);
    const QString contentText = message.contentText();
    message.content();
    message.clientVersion(TavrinMessage::PelkoVersion);
    message.isRequest();
    if (!message.hasRoot()) {
        fuzzCheck(contentText.isEmpty() && message.errorMessage().isEmpty(),
                  "an envelope without root has no content and no error");
        return 0;
    }

    const TavrinMessage again = TavrinMessage::fromBytes(message.toBytes());
    fuzzCheck(again.hasRoot(), "a written envelope reads back", QString::fromUtf8(bytes));
    fuzzCheck(again.errorMessage() == message.errorMessage(), "the error message survives",
              message.errorMessage() + QLatin1String(" / ") + again.errorMessage());
    fuzzCheck(again.password() == message.password(), "the password survives");
    fuzzCheck(again.contentText() == contentText, "the content survives");
    return 0;
}
