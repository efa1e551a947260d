/*
 * Tests the HTTP request parser by feeding it raw bytes and checking what next() hands out:
 * method, target, body, headers, keep-alive and, for malformed input, the problem status. The
 * helper parseInPieces drives the loop the tests share. It feeds one slice, pulls results until
 * NeedMore, and stops feeding at the first Problem. Separate cases cover the parser's states and
 * the 100-continue flag, the status each bad head maps to, a time bound for linear work, and
 * randomized input checked against configured limits.
 */
#include "HttpRequestParser.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>

namespace {

// Builds a POST whose Content-Length is taken from the body, with any extra header lines placed
// before it; a body of "<a/>" gives "Content-Length: 4".
QByteArray post(const QByteArray &target, const QByteArray &body, const QByteArray &extra = {})
{
    return "POST " + target + " HTTP/1.1\r\nHost: test\r\n" + extra +
           "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// Feeds the bytes in pieces of the given size and collects what the parser hands out.
QList<HttpRequest> parseInPieces(HttpRequestParser &parser, const QByteArray &raw, qsizetype piece)
{
    QList<HttpRequest> requests;
    // The last slice is shorter when the size does not divide the input: 10 bytes in pieces of 7
    // are fed as bytes 0–6, then 7–9.
    for (qsizetype at = 0; at < raw.size(); at += piece) {
        parser.feed(QByteArrayView(raw).sliced(at, std::min(piece, raw.size() - at)));
        HttpRequest request;
        // One slice can complete several requests, so results are pulled until the parser asks for
        // more bytes.
        for (;;) {
            const HttpRequestParser::Result result = parser.next(&request);
            if (result == HttpRequestParser::Result::NeedMore)
                break;
            // A Problem result is appended as well, because the tests read its status and flags
            // from the returned request.
            requests.append(request);
            // After a problem nothing more is fed, so the list ends with the failed request.
            if (result == HttpRequestParser::Result::Problem)
                return requests;
        }
    }
    return requests;
}

} // namespace

class TestHttpRequestParser : public QObject
{
    Q_OBJECT

private slots:
    void requestsArriveInAnyPieces_data();
    void requestsArriveInAnyPieces();
    void problems_data();
    void problems();
    void statesAndContinue();
    void manyRequestsAndLongHeadsTakeLinearTime();
    void randomInputNeverBreaksTheLimits();
};

void TestHttpRequestParser::requestsArriveInAnyPieces_data()
{
    QTest::addColumn<int>("piece");
    QTest::addRow("one byte at a time") << 1;
    QTest::addRow("seven bytes") << 7;
    // Larger than the whole input, so everything arrives in one slice.
    QTest::addRow("all at once") << 1000000;
}

void TestHttpRequestParser::requestsArriveInAnyPieces()
{
    QFETCH(int, piece);
    // A stray empty line comes first, and the middle request uses bare LF line endings and
    // HTTP/1.0 with an explicit keep-alive. The last request has an empty body and asks to close;
    // the test expects exactly these three requests.
    const QByteArray raw = "\r\n" + post("/config", "<a/>") +
                           "POST /x HTTP/1.0\nContent-Length: 3\nConnection: keep-alive\n\nabc" +
                           post("/", QByteArray(), "Connection: close\r\n");
    HttpRequestParser parser;
    const QList<HttpRequest> requests = parseInPieces(parser, raw, piece);
    QCOMPARE(requests.size(), 3);
    QCOMPARE(requests.at(0).method, "POST");
    QCOMPARE(requests.at(0).target, "/config");
    QCOMPARE(requests.at(0).body, "<a/>");
    QCOMPARE(requests.at(0).header("host"), "test");
    QVERIFY(requests.at(0).keepAlive);
    QCOMPARE(requests.at(1).version, "HTTP/1.0");
    QCOMPARE(requests.at(1).body, "abc");
    QVERIFY(requests.at(1).keepAlive);
    QCOMPARE(requests.at(2).target, "/");
    QVERIFY(requests.at(2).body.isEmpty());
    QVERIFY(!requests.at(2).keepAlive);
    for (const HttpRequest &request : requests)
        QVERIFY(request.isValid());
    // Once the last body is complete, no bytes may stay buffered and the parser is back to waiting
    // for a head.
    QCOMPARE(parser.bufferedBytes(), 0);
    QCOMPARE(parser.state(), HttpRequestParser::State::Idle);
}

void TestHttpRequestParser::problems_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<int>("status");
    // Expected drainBeforeClose: true only in the rows whose head is read but whose body is
    // refused.
    QTest::addColumn<bool>("drain");

    QTest::addRow("garbage") << QByteArray("\x01\x02 kaputt\r\n\r\n") << 400 << false;
    QTest::addRow("HTTP/2") << QByteArray("POST / HTTP/2.0\r\n\r\n") << 505 << false;
    QTest::addRow("header without colon")
        << QByteArray("POST / HTTP/1.1\r\nX\r\n\r\n") << 400 << false;
    QTest::addRow("length with sign")
        << QByteArray("POST / HTTP/1.1\r\nContent-Length: +5\r\n\r\n") << 400 << false;
    QTest::addRow("too many headers")
        << QByteArray("POST / HTTP/1.1\r\n" + QByteArray("A: b\r\n").repeated(101) + "\r\n") << 431
        << false;
    QTest::addRow("head without end beyond the limit")
        << QByteArray("POST / HTTP/1.1\r\nX: " + QByteArray(17000, 'a')) << 431 << false;
    QTest::addRow("chunked") << QByteArray("POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n")
                             << 501 << true;
    QTest::addRow("body beyond the limit")
        << QByteArray("POST / HTTP/1.1\r\nContent-Length: 4194305\r\n\r\n") << 413 << true;
}

void TestHttpRequestParser::problems()
{
    QFETCH(QByteArray, raw);
    QFETCH(int, status);
    QFETCH(bool, drain);

    HttpRequestParser parser;
    // A good request before the bad one is still handed out.
    const QList<HttpRequest> requests = parseInPieces(parser, post("/", "x") + raw, 5);
    // The good request, then the failed one, fed in pieces of 5 bytes.
    QCOMPARE(requests.size(), 2);
    QVERIFY(requests.at(0).isValid());
    QCOMPARE(requests.at(1).problemStatus, status);
    QVERIFY(!requests.at(1).problem.isEmpty());
    QVERIFY(!requests.at(1).keepAlive);
    QCOMPARE(requests.at(1).drainBeforeClose, drain);
    QCOMPARE(parser.state(), HttpRequestParser::State::Failed);

    // Nothing after a problem is read.
    parser.feed(post("/", "y"));
    HttpRequest request;
    QCOMPARE(parser.next(&request), HttpRequestParser::Result::NeedMore);
    // The bytes fed after the failure are dropped instead of buffered.
    QCOMPARE(parser.bufferedBytes(), 0);
}

void TestHttpRequestParser::statesAndContinue()
{
    HttpRequestParser parser;
    HttpRequest request;
    QCOMPARE(parser.state(), HttpRequestParser::State::Idle);
    // The head stops in the middle of a header name, so no request can be complete yet.
    parser.feed("POST / HTTP/1.1\r\nExpect: 100-continue\r\nContent-");
    QCOMPARE(parser.next(&request), HttpRequestParser::Result::NeedMore);
    QCOMPARE(parser.state(), HttpRequestParser::State::ReadingHead);
    // The continue request is not offered before the whole head has been read.
    QVERIFY(!parser.takeContinueRequest());
    parser.feed("Length: 4\r\n\r\nab");
    QCOMPARE(parser.next(&request), HttpRequestParser::Result::NeedMore);
    QCOMPARE(parser.state(), HttpRequestParser::State::ReadingBody);
    // Offered once the head with "Expect: 100-continue" is complete and body bytes are still owed;
    // taking it clears it, so the second call returns false.
    QVERIFY(parser.takeContinueRequest());
    QVERIFY(!parser.takeContinueRequest());
    parser.feed("cd");
    // The two remaining bytes complete the announced 4-byte body "ab" + "cd".
    QCOMPARE(parser.next(&request), HttpRequestParser::Result::Request);
    QCOMPARE(request.body, "abcd");
    QCOMPARE(parser.state(), HttpRequestParser::State::Idle);
}

// Quadratic work (searching the whole buffer again for each piece, or moving the rest of
// the buffer for each request) would take minutes here; the bound is generous for a slow,
// instrumented build.
void TestHttpRequestParser::manyRequestsAndLongHeadsTakeLinearTime()
{
    const QByteArray one = post("/config", QByteArray(40, 'x'));
    constexpr int Count = 100000;
    // 100000 requests in one buffer, fed at once and pulled one by one.
    const QByteArray many = one.repeated(Count);
    QElapsedTimer timer;
    timer.start();
    HttpRequestParser parser;
    parser.feed(many);
    HttpRequest request;
    int count = 0;
    while (parser.next(&request) == HttpRequestParser::Result::Request)
        ++count;
    QCOMPARE(count, Count);
    QCOMPARE(parser.bufferedBytes(), 0);

    HttpRequestParser::Limits limits;
    // Raised so that a 4 MiB header value stays within the head limit.
    limits.maxHeadBytes = 8 * 1024 * 1024;
    HttpRequestParser longHead(limits);
    longHead.feed("POST / HTTP/1.1\r\nX-Lang: ");
    const QByteArray piece(16, 'a');
    // 262144 pieces of 16 bytes, 4 MiB in all. Each call to next must still see an unfinished
    // head, which makes any rescan of the whole buffer quadratic.
    for (int i = 0; i < 4 * 1024 * 1024 / 16; ++i) {
        longHead.feed(piece);
        QCOMPARE(longHead.next(&request), HttpRequestParser::Result::NeedMore);
    }
    longHead.feed("\r\n\r\n");
    QCOMPARE(longHead.next(&request), HttpRequestParser::Result::Request);
    QCOMPARE(request.header("X-Lang").size(), 4 * 1024 * 1024);
    // The timer covers both phases, the many requests and the long head.
    QVERIFY2(timer.elapsed() < 30000, qPrintable(QString::number(timer.elapsed())));
}

// Mutated requests in random pieces: whatever arrives, every request handed out has the
// body its head announced, and the parser keeps no more than its limits allow.
void TestHttpRequestParser::randomInputNeverBreaksTheLimits()
{
    // A fixed seed makes every round repeatable.
    QRandomGenerator random(20261216);
    const QByteArray seed = post("/config", "<tavrin/>") + post("/x", QByteArray(300, 'b'));
    HttpRequestParser::Limits limits;
    limits.maxHeadBytes = 512;
    limits.maxBodyBytes = 1000;
    // The hex escapes \x00 and \xff are part of the alphabet; the subtraction below leaves out
    // only the terminating NUL that sizeof counts.
    const char alphabet[] = "\r\n: 0123456789POSTContent-Length\x00\xff";
    for (int round = 0; round < 3000; ++round) {
        QByteArray raw = seed.repeated(1 + random.bounded(3));
        // Between 1 and 7 mutations, because the upper bound is exclusive.
        const int mutations = random.bounded(1, 8);
        for (int m = 0; m < mutations; ++m) {
            const qsizetype at = random.bounded(raw.size());
            const char c = alphabet[random.bounded(int(sizeof(alphabet)) - 1)];
            switch (random.bounded(3)) {
            case 0:
                raw[at] = c;
                break;
            case 1:
                raw.insert(at, c);
                break;
            default:
                raw.remove(at, 1 + random.bounded(4));
                break;
            }
        }
        HttpRequestParser parser(limits);
        for (const HttpRequest &request :
             parseInPieces(parser, raw, 1 + random.bounded(int(raw.size())))) {
            if (!request.isValid()) {
                // A refused request must carry a client or server error status.
                QVERIFY(request.problemStatus >= 400 && request.problemStatus < 600);
                continue;
            }
            const QByteArray length = request.header("Content-Length");
            // Without a Content-Length header the body must be empty.
            QCOMPARE(request.body.size(), length.isNull() ? 0 : length.toLongLong());
            QVERIFY(request.body.size() <= limits.maxBodyBytes);
        }
        // The parser may never hold more than it was given in this round.
        QVERIFY(parser.bufferedBytes() <= raw.size());
    }
}

// Runs the tests with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestHttpRequestParser)
#include "tst_httprequestparser.moc"
