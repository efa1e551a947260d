#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Makes everything a test of the installer signature check needs, at test time and in a
// temporary folder (no certificate or key is ever kept): a tiny Windows program built with
// the MinGW cross compiler, a throwaway code-signing authority with two signers, and a
// second, foreign authority with a signer of its own.
//
//     TestCodeSigning signing;
//     QVERIFY2(signing.prepare(), qPrintable(signing.errorString()));
//     QVERIFY(signing.sign(signing.program(), out, TestCodeSigning::Signer::Pinned));
//     ... pin signing.authorityFile() and signing.pinnedSignerSha256() ...
class TestCodeSigning final
{
public:
    enum class Signer {
        // The signer the test pins.
        Pinned,
        // Another signer of the same authority.
        Sibling,
        // A signer of an authority the test does not trust.
        Foreign,
    };

    TestCodeSigning() = default;

    // Builds the program and the certificates; false with errorString() when a tool is
    // missing or fails.
    bool prepare();
    QString errorString() const { return m_error; }

    // The unsigned program (more than 5000 bytes).
    QString program() const;
    // The certificate file (PEM) of the trusted authority.
    QString authorityFile() const;
    // SHA-256 of the pinned signer's certificate as openssl prints it ("AB:CD:...").
    QByteArray pinnedSignerSha256() const { return m_pinnedSha256; }

    // Signs input into output with the signer's certificate and key.
    bool sign(const QString &input, const QString &output, Signer signer);

    // A path in the folder.
    QString path(const QString &name) const;

private:
    bool run(const QString &program, const QStringList &arguments, QByteArray *output = nullptr);
    bool makeAuthority(const QString &name);
    bool makeSigner(const QString &name, const QString &authority);

    QTemporaryDir m_folder;
    QString m_error;
    QByteArray m_pinnedSha256;
};
