#pragma once

#include "SecretStore.h"

#include <QHash>

// A secret store in memory, for tests that need stored passwords without a keyring:
//     PelkoSettings::instance()->setSecretStore(std::make_unique<MemorySecretStore>());
class MemorySecretStore final : public SecretStore
{
public:
    Result read(const QString &key, QString *secret) override
    {
        const auto found = m_secrets.constFind(key);
        if (found == m_secrets.cend())
            return Result::NotFound;
        if (secret)
            *secret = found.value();
        return Result::Found;
    }
    bool write(const QString &key, const QString &secret) override
    {
        m_secrets.insert(key, secret);
        return true;
    }
    bool remove(const QString &key) override
    {
        m_secrets.remove(key);
        return true;
    }

private:
    QHash<QString, QString> m_secrets;
};
