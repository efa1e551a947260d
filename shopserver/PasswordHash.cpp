/*
 * Creates and checks salted PBKDF2-HMAC-SHA-256 password hashes. create() joins the scheme, the
 * iteration count, the Base64 salt and the Base64 key with '$'. verify() splits that text and
 * checks each field, then derives again with the stored salt and count and compares the result
 * through constantTimeEquals().
 */
#include "PasswordHash.h"

#include <QCryptographicHash>
#include <QList>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace PasswordHash {

namespace {

const QString Scheme = QStringLiteral("pbkdf2-sha256");
constexpr int SaltBytes = 16;
constexpr int KeyBytes = 32;
// Hashes with more iterations than this are refused rather than computed: the stored value
// could otherwise make a single log-on take arbitrarily long.
constexpr int MaxIterations = 10000000;

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    // Hashes the password's UTF-8 bytes into KeyBytes (32) bytes, which is the length verify()
    // demands of a stored key.
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              iterations, KeyBytes);
}

} // namespace

QString create(const QString &password, int iterations)
{
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    // Fills the 16 salt bytes as four 32-bit words.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()),
                                          SaltBytes / int(sizeof(quint32)));
    const QByteArray key = derive(password, salt, iterations);
    // 100000 iterations give "pbkdf2-sha256$100000$<salt>$<key>"; Base64 has no '$', so verify()
    // can split on it.
    return QStringLiteral("%1$%2$%3$%4")
        .arg(Scheme)
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64()));
}

bool verify(const QString &password, const QString &stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != Scheme)
        return false;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    // Rejects counts outside 1..MaxIterations before deriving anything.
    if (!ok || iterations < 1 || iterations > MaxIterations)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts.at(2).toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts.at(3).toLatin1());
    if (salt.isEmpty() || expected.size() != KeyBytes)
        return false;
    return constantTimeEquals(derive(password, salt, iterations), expected);
}

bool constantTimeEquals(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return difference == 0;
}

} // namespace PasswordHash
