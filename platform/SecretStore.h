#pragma once

#include <QString>

// Keeps secrets (passwords) by key, away from the settings file.
class SecretStore
{
public:
    enum class Result { Found, NotFound, Failed };

    virtual ~SecretStore() = default;

    // Found fills secret; NotFound when the key holds nothing; Failed when the store could
    // not be reached or refused, with the store's reason in errorText when one is given.
    virtual Result read(const QString &key, QString *secret, QString *errorText = nullptr) = 0;
    virtual bool write(const QString &key, const QString &secret) = 0;
    // True also when the key held nothing.
    virtual bool remove(const QString &key) = 0;
};
