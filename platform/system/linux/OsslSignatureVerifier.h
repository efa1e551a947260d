#pragma once

#include "SignatureVerifier.h"

// Checks Authenticode signatures with the osslsigncode and openssl programs: "osslsigncode
// verify" against the pinned authority only (never the system's certificate store), then the
// certificate that made the signature must be the pinned one. A certificate that merely rides
// along in the signature does not count.
class OsslSignatureVerifier final : public SignatureVerifier
{
public:
    explicit OsslSignatureVerifier(const SignerPin &pin);

    bool verify(const QString &file, QString *reason) const override;

private:
    SignerPin m_pin;
};
