/*
 * Normalises pinned certificate hashes and picks the platform's verifier at compile time.
 */
#include "SignatureVerifier.h"

#ifdef Q_OS_WIN
#include "WindowsSignatureVerifier.h"
#else
#include "OsslSignatureVerifier.h"
#endif

QByteArray SignerPin::normalizedSha256() const
{
    QByteArray hex;
    for (const char c : certificateSha256) {
        // Separators are dropped and letters lowered before the checks. So "AB:CD:…" with 64 hex
        // digits gives "abcd…", while 63 or 65 digits, or a character such as 'g', give an empty
        // result.
        if (c == ':' || c == ' ' || c == '\t' || c == '\n' || c == '\r')
            continue;
        hex.append(char(QChar::toLower(uint(uchar(c)))));
    }
    if (hex.size() != 64)
        return QByteArray();
    for (const char c : std::as_const(hex)) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return QByteArray();
    }
    return hex;
}

SignatureVerifier::~SignatureVerifier() = default;

std::unique_ptr<SignatureVerifier> SignatureVerifier::createDefault(const SignerPin &pin)
{
#ifdef Q_OS_WIN
    return std::make_unique<WindowsSignatureVerifier>(pin);
#else
    return std::make_unique<OsslSignatureVerifier>(pin);
#endif
}
