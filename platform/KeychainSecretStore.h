#pragma once

#include "SecretStore.h"

namespace QKeychain {
class Job;
}

// The platform's secret store through QtKeychain: Windows Credential Manager, macOS Keychain,
// the Secret Service on Linux. Each call waits for its job in a local event loop that lets no
// user input in, so a caller never re-enters the user interface. There is no fallback to
// plain text.
class KeychainSecretStore final : public SecretStore
{
public:
    explicit KeychainSecretStore(const QString &service);

    QString service() const { return m_service; }

    Result read(const QString &key, QString *secret, QString *errorText = nullptr) override;
    bool write(const QString &key, const QString &secret) override;
    bool remove(const QString &key) override;

private:
    static void run(QKeychain::Job &job);

    QString m_service;
};
