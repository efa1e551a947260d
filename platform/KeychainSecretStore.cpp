/*
 * Reads, writes and deletes secrets under the one service name given at construction. Each call
 * builds a QtKeychain job on the stack for its key, hands it to run, which blocks until the job
 * ends, and then maps the job's error to the SecretStore answers.
 */
#include "KeychainSecretStore.h"

#include <QDebug>
#include <QEventLoop>

#include <qt6keychain/keychain.h>

KeychainSecretStore::KeychainSecretStore(const QString &service)
    : m_service(service)
{
}

void KeychainSecretStore::run(QKeychain::Job &job)
{
    // The job lives on the caller's stack, so it must not delete itself once it has finished.
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    QEventLoop loop;
    // If the job finishes inside start, the loop is quit before exec runs; the flag stops exec
    // from then waiting forever.
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&finished, &loop] {
        finished = true;
        loop.quit();
    });
    job.start();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}

SecretStore::Result KeychainSecretStore::read(const QString &key, QString *secret,
                                              QString *errorText)
{
    QKeychain::ReadPasswordJob job(m_service);
    job.setKey(key);
    run(job);
    switch (job.error()) {
    case QKeychain::NoError:
        if (secret)
            *secret = job.textData();
        return Result::Found;
    // A missing entry is an ordinary answer, so it is neither logged nor reported as a failure.
    case QKeychain::EntryNotFound:
        return Result::NotFound;
    default:
        qDebug() << "Keyring: reading" << key << "failed:" << job.errorString();
        if (errorText)
            *errorText = job.errorString();
        return Result::Failed;
    }
}

bool KeychainSecretStore::write(const QString &key, const QString &secret)
{
    QKeychain::WritePasswordJob job(m_service);
    job.setKey(key);
    job.setTextData(secret);
    run(job);
    if (job.error() != QKeychain::NoError) {
        qDebug() << "Keyring: writing" << key << "failed:" << job.errorString();
        return false;
    }
    return true;
}

bool KeychainSecretStore::remove(const QString &key)
{
    QKeychain::DeletePasswordJob job(m_service);
    job.setKey(key);
    run(job);
    // A missing entry counts as removed, so deleting a key twice still succeeds.
    if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound) {
        qDebug() << "Keyring: removing" << key << "failed:" << job.errorString();
        return false;
    }
    return true;
}
