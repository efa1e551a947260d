#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// The signer a downloaded program must carry: the SHA-256 of the signer's certificate (hex,
// any case, colons and blanks allowed) and, where the platform has no trust store of its own
// for code signing, the certificate file of the authority that issued it.
struct SignerPin
{
    QByteArray certificateSha256;
    QString authorityFile;

    // The hash as lower-case hex without separators; empty when it is no SHA-256.
    QByteArray normalizedSha256() const;
};

// Checks the Authenticode signature of a Windows program file before it is started: the
// signature must be intact, chain up to a trusted authority and come from the pinned signer.
class SignatureVerifier
{
public:
    virtual ~SignatureVerifier();

    // True only when the file is signed by the pinned signer and unchanged since; otherwise
    // false, with the reason (for the log) in reason.
    virtual bool verify(const QString &file, QString *reason) const = 0;

    // Windows: the system's trust check plus the pinned signer. Elsewhere: osslsigncode
    // against the pinned authority plus the pinned signer.
    static std::unique_ptr<SignatureVerifier> createDefault(const SignerPin &pin);

protected:
    SignatureVerifier() = default;
    SignatureVerifier(const SignatureVerifier &) = default;
    SignatureVerifier &operator=(const SignatureVerifier &) = default;
};
