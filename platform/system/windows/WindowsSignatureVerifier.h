#pragma once

#include "SignatureVerifier.h"

// The system's Authenticode trust check (WinVerifyTrust, revocation checked along the whole
// chain, no user interface), then the certificate that made the signature must be the
// pinned one: a valid signature of any other publisher is refused.
class WindowsSignatureVerifier final : public SignatureVerifier
{
public:
    explicit WindowsSignatureVerifier(const SignerPin &pin);

    bool verify(const QString &file, QString *reason) const override;

private:
    SignerPin m_pin;
};
