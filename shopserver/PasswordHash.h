#pragma once

#include <QByteArray>
#include <QString>

// Salted password hashes for the customer table: PBKDF2 with HMAC-SHA-256, stored as
// "pbkdf2-sha256$<iterations>$<salt>$<hash>" (salt and hash in Base64). Only hashes are
// stored; a password is never kept or logged in clear.
namespace PasswordHash {

inline constexpr int DefaultIterations = 100000;

// A new hash of the password with a fresh random salt.
QString create(const QString &password, int iterations = DefaultIterations);
// True when the password matches the stored hash; false for a malformed hash.
bool verify(const QString &password, const QString &stored);
// Compares in a time that depends on the lengths only, not on where the arrays differ.
bool constantTimeEquals(const QByteArray &a, const QByteArray &b);

} // namespace PasswordHash
