#pragma once

#include "SecretStore.h"

#include <QHash>

// A secret store in memory, for tests that need stored passwords without a keyring:
//     PelkoSettings::instance()->setSecretStore(std::make_unique<MemorySecretStore>());
// lock() makes it a keyring that cannot give its passwords.
class MemorySecretStore final : public SecretStore
{
public:
    Result read(const QString &key, QString *secret, QString *errorText = nullptr) override
    {
        if (!m_lockedReason.isNull()) {
            if (errorText)
                *errorText = m_lockedReason;
            return Result::Failed;
        }
        const auto found = m_secrets.constFind(key);
        if (found == m_secrets.cend())
            return Result::NotFound;
        if (secret)
            *secret = found.value();
        return Result::Found;
    }
    bool write(const QString &key, const QString &secret) override
    {
        if (!m_lockedReason.isNull())
            return false;
        m_secrets.insert(key, secret);
        return true;
    }
    bool remove(const QString &key) override
    {
        if (!m_lockedReason.isNull())
            return false;
        m_secrets.remove(key);
        return true;
    }

    // From now on the store refuses everything, as a locked keyring does; reads fail with
    // this reason. A null text unlocks it again, with its secrets as they were.
    void lock(const QString &reason) { m_lockedReason = reason; }

private:
    QHash<QString, QString> m_secrets;
    QString m_lockedReason;
};
