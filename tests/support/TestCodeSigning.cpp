/*
 * Builds a signing set-up for tests in a temporary folder using external tools: a trivial Windows
 * program compiled with the MinGW cross-compiler, then certificates and signatures made with
 * openssl and osslsigncode. prepare() must succeed before sign() or the fingerprint are used.
 * Every tool runs through run(), which uses the folder as its working directory, so the relative
 * key and certificate names resolve there. On a failed run, m_error holds the tool's stderr.
 */
#include "TestCodeSigning.h"

#include <QFile>
#include <QProcess>

QString TestCodeSigning::path(const QString &name) const
{
    return m_folder.filePath(name);
}

QString TestCodeSigning::program() const
{
    return path(QStringLiteral("program.exe"));
}

QString TestCodeSigning::authorityFile() const
{
    return path(QStringLiteral("authority.pem"));
}

// Fails when the tool cannot start within 30 s, does not end within 120 s, crashes or exits
// non-zero. Standard output is copied only on success and only when output is given.
bool TestCodeSigning::run(const QString &program, const QStringList &arguments, QByteArray *output)
{
    QProcess process;
    process.setWorkingDirectory(m_folder.path());
    process.start(program, arguments);
    if (!process.waitForStarted(30000)) {
        m_error = QStringLiteral("%1 cannot be started: %2").arg(program, process.errorString());
        return false;
    }
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        m_error = QStringLiteral("%1 %2 failed: %3")
                      .arg(program, arguments.join(QLatin1Char(' ')),
                           QString::fromLocal8Bit(process.readAllStandardError()));
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

// Makes a self-signed CA certificate and unencrypted key, name.pem and name.key, valid for two
// days and marked as able to sign certificates.
bool TestCodeSigning::makeAuthority(const QString &name)
{
    return run(QStringLiteral("openssl"),
               {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                name + QStringLiteral(".key"), QStringLiteral("-out"),
                name + QStringLiteral(".pem"), QStringLiteral("-days"), QStringLiteral("2"),
                QStringLiteral("-subj"), QStringLiteral("/CN=Pelko Test ") + name,
                QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                QStringLiteral("-addext"),
                QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")});
}

// Writes the extension file that limits the signer to code signing. It then makes a key and
// request and has the authority sign it into name.pem. -CAcreateserial creates the authority's
// serial file on first use.
bool TestCodeSigning::makeSigner(const QString &name, const QString &authority)
{
    QFile extensions(path(QStringLiteral("signer.ext")));
    if (!extensions.open(QIODevice::WriteOnly))
        return false;
    extensions.write("basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\n"
                     "extendedKeyUsage=codeSigning\n");
    extensions.close();
    return run(QStringLiteral("openssl"),
               {QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                QStringLiteral("-nodes"), QStringLiteral("-keyout"), name + QStringLiteral(".key"),
                QStringLiteral("-out"), name + QStringLiteral(".csr"), QStringLiteral("-subj"),
                QStringLiteral("/CN=Pelko Test ") + name}) &&
           run(QStringLiteral("openssl"),
               {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                name + QStringLiteral(".csr"), QStringLiteral("-CA"),
                authority + QStringLiteral(".pem"), QStringLiteral("-CAkey"),
                authority + QStringLiteral(".key"), QStringLiteral("-CAcreateserial"),
                QStringLiteral("-out"), name + QStringLiteral(".pem"), QStringLiteral("-days"),
                QStringLiteral("2"), QStringLiteral("-extfile"), QStringLiteral("signer.ext")});
}

bool TestCodeSigning::prepare()
{
    if (!m_folder.isValid()) {
        m_error = m_folder.errorString();
        return false;
    }
    QFile source(path(QStringLiteral("program.c")));
    if (!source.open(QIODevice::WriteOnly))
        return false;
    source.write("int main(void) { return 0; }\n");
    source.close();
    if (!run(QStringLiteral("x86_64-w64-mingw32-gcc"),
             {QStringLiteral("-O0"), QStringLiteral("program.c"), QStringLiteral("-o"),
              QStringLiteral("program.exe")}))
        return false;

    // "pinned" and "sibling" share one authority, and "foreign" has its own. This lets tests tell
    // the exact certificate, another one from the same authority, and an unrelated one apart.
    if (!makeAuthority(QStringLiteral("authority")) ||
        !makeSigner(QStringLiteral("pinned"), QStringLiteral("authority")) ||
        !makeSigner(QStringLiteral("sibling"), QStringLiteral("authority")) ||
        !makeAuthority(QStringLiteral("foreignauthority")) ||
        !makeSigner(QStringLiteral("foreign"), QStringLiteral("foreignauthority")))
        return false;

    QByteArray fingerprint;
    if (!run(QStringLiteral("openssl"),
             {QStringLiteral("x509"), QStringLiteral("-in"), QStringLiteral("pinned.pem"),
              QStringLiteral("-noout"), QStringLiteral("-fingerprint"), QStringLiteral("-sha256")},
             &fingerprint))
        return false;
    // Keeps the text after the first '=' of openssl's output. For example, "SHA256
    // Fingerprint=AA:BB" gives "AA:BB".
    m_pinnedSha256 = fingerprint.mid(fingerprint.indexOf('=') + 1).trimmed();
    return true;
}

bool TestCodeSigning::sign(const QString &input, const QString &output, Signer signer)
{
    QString name;
    switch (signer) {
    case Signer::Pinned:
        name = QStringLiteral("pinned");
        break;
    case Signer::Sibling:
        name = QStringLiteral("sibling");
        break;
    case Signer::Foreign:
        name = QStringLiteral("foreign");
        break;
    }
    // Deleting any earlier output first means a file found there afterwards can only come from
    // this signing.
    QFile::remove(output);
    return run(QStringLiteral("osslsigncode"),
               {QStringLiteral("sign"), QStringLiteral("-certs"),
                path(name + QStringLiteral(".pem")), QStringLiteral("-key"),
                path(name + QStringLiteral(".key")), QStringLiteral("-in"), input,
                QStringLiteral("-out"), output});
}
