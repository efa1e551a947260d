// The shop server's HTTP request reading, fed in pieces whose sizes come from the input, as a
// connection's bytes arrive: every request handed out must be complete, and the bytes handed
// out can never be more than were fed.
#include "FuzzCheck.h"
#include "HttpRequestParser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    HttpRequestParser::Limits limits;
    limits.maxBodyBytes = 4096;
    limits.maxHeadBytes = 2048;
    limits.maxHeaders = 20;
    HttpRequestParser parser(limits);
    const int piece = 1 + data[0] % 64;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    qsizetype handedOut = 0;
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        parser.feed(bytes.sliced(at, qMin<qsizetype>(piece, bytes.size() - at)));
        for (;;) {
            HttpRequest request;
            const HttpRequestParser::Result result = parser.next(&request);
            if (result == HttpRequestParser::Result::NeedMore)
                break;
            if (result == HttpRequestParser::Result::Problem) {
                fuzzCheck(!request.isValid(), "a problem without its status");
                return 0;
            }
            fuzzCheck(request.isValid(), "a request with a problem status");
            fuzzCheck(request.body.size() <= limits.maxBodyBytes, "a body above the limit");
            handedOut += request.body.size();
            fuzzCheck(handedOut <= bytes.size(), "more body bytes than were fed");
        }
        parser.takeContinueRequest();
    }
    return 0;
}
