/*
 * Checks an Authenticode signature with external tools, one step at a time. osslsigncode verify
 * checks the signature and names the signer's issuer and serial. osslsigncode then extracts the
 * signature into a temporary folder, and openssl prints its certificates as PEM and names each
 * one. Only the certificate whose serial and issuer match the verified signer is hashed against
 * the pin. Any tool that cannot start, times out or exits non-zero ends the check with false and a
 * reason.
 */
#include "OsslSignatureVerifier.h"

#include <QByteArrayList>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Each tool gets up to a minute to start and another minute to finish.
constexpr int ToolTimeoutMs = 60000;

struct ToolRun
{
    bool ok = false;
    QByteArray output;
    QString problem;
};

// Runs a tool (no shell), feeding input, and collects its standard output.
ToolRun runTool(const QString &program, const QStringList &arguments,
                const QByteArray &input = QByteArray())
{
    ToolRun run;
    QProcess process;
    // Error text stays out of the parsed standard output but can still be quoted on failure.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(ToolTimeoutMs)) {
        run.problem =
            QStringLiteral("%1 cannot be started: %2").arg(program, process.errorString());
        return run;
    }
    if (!input.isEmpty())
        process.write(input);
    // Closing the write channel ends the input; a tool reading standard input would otherwise wait
    // until the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(ToolTimeoutMs)) {
        // The hung tool is killed and waited for, so it does not outlive the check.
        process.kill();
        process.waitForFinished();
        run.problem = QStringLiteral("%1 did not finish").arg(program);
        return run;
    }
    run.output = process.readAllStandardOutput();
    // A crash or a non-zero exit is a failure. Only the last 400 bytes of the trimmed error output
    // go into the reason, and the first argument names the step.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QByteArray errors = process.readAllStandardError().trimmed();
        run.problem = QStringLiteral("%1 %2 failed (exit code %3): %4")
                          .arg(program, arguments.value(0))
                          .arg(process.exitCode())
                          .arg(QString::fromLocal8Bit(errors.right(400)));
        return run;
    }
    run.ok = true;
    return run;
}

// The value of "Name : value" (blanks around the colon vary) on a line of osslsigncode.
QByteArray fieldValue(const QByteArray &line, const QByteArray &name)
{
    // With "  Serial : 0a1b" and name "Serial" the result is "0a1b". "SerialNumber: x" gives an
    // empty result, because the text after the name must start with the colon.
    const QByteArray trimmed = line.trimmed();
    if (!trimmed.startsWith(name))
        return QByteArray();
    const QByteArray rest = trimmed.mid(name.size()).trimmed();
    if (!rest.startsWith(':'))
        return QByteArray();
    return rest.mid(1).trimmed();
}

// Issuer and serial number of the certificate that made the first (primary) signature.
bool primarySigner(const QByteArray &verifyOutput, QByteArray *issuer, QByteArray *serial)
{
    const QByteArrayList lines = verifyOutput.split('\n');
    qsizetype i = 0;
    // Only lines from the "Signer's certificate:" heading on are searched; without that heading, i
    // reaches the end and false is returned.
    while (i < lines.size() && !lines.at(i).trimmed().startsWith("Signer's certificate:"))
        ++i;
    for (; i < lines.size(); ++i) {
        // Each field keeps the first value found after the heading, so later lines cannot
        // overwrite it.
        if (issuer->isEmpty())
            *issuer = fieldValue(lines.at(i), "Issuer");
        if (serial->isEmpty())
            *serial = fieldValue(lines.at(i), "Serial");
        if (!issuer->isEmpty() && !serial->isEmpty())
            return true;
    }
    return false;
}

// The PEM blocks of the certificates openssl printed.
QByteArrayList pemCertificates(const QByteArray &text)
{
    static const QByteArray begin = "-----BEGIN CERTIFICATE-----";
    static const QByteArray end = "-----END CERTIFICATE-----";
    QByteArrayList blocks;
    qsizetype from = 0;
    while (true) {
        const qsizetype start = text.indexOf(begin, from);
        if (start < 0)
            break;
        // Each block runs from its BEGIN marker through its END marker and gets a trailing
        // newline; a last block without an END marker is dropped.
        const qsizetype stop = text.indexOf(end, start);
        if (stop < 0)
            break;
        blocks.append(text.mid(start, stop + end.size() - start) + '\n');
        from = stop + end.size();
    }
    return blocks;
}

QByteArray derOf(const QByteArray &pem)
{
    QByteArray body = pem;
    body.replace("-----BEGIN CERTIFICATE-----", "");
    body.replace("-----END CERTIFICATE-----", "");
    // simplified turns line breaks into single spaces, which are then removed, leaving plain
    // base64 that decodes to the DER bytes the hash is taken over.
    return QByteArray::fromBase64(body.simplified().replace(' ', ""));
}

bool fail(QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
    return false;
}

} // namespace

OsslSignatureVerifier::OsslSignatureVerifier(const SignerPin &pin)
    : m_pin(pin)
{
}

bool OsslSignatureVerifier::verify(const QString &file, QString *reason) const
{
    const QByteArray pinnedHash = m_pin.normalizedSha256();
    if (pinnedHash.isEmpty())
        return fail(reason, QStringLiteral("no valid SHA-256 of the signer certificate is set"));
    if (m_pin.authorityFile.isEmpty() || !QFileInfo(m_pin.authorityFile).isFile())
        return fail(reason, QStringLiteral("the certificate file of the signing authority is "
                                           "missing: \"%1\"")
                                .arg(m_pin.authorityFile));

    const ToolRun verified = runTool(QStringLiteral("osslsigncode"),
                                     {QStringLiteral("verify"), QStringLiteral("-in"), file,
                                      QStringLiteral("-CAfile"), m_pin.authorityFile});
    if (!verified.ok)
        return fail(reason, QStringLiteral("signature not valid: %1").arg(verified.problem));

    QByteArray issuer;
    QByteArray serial;
    if (!primarySigner(verified.output, &issuer, &serial))
        return fail(reason, QStringLiteral("the signer certificate is not named"));

    // The temporary folder and the extracted signature in it are removed when folder goes out of
    // scope.
    QTemporaryDir folder;
    if (!folder.isValid())
        return fail(reason, QStringLiteral("no temporary folder for the signature"));
    const QString signature = folder.filePath(QStringLiteral("signature.der"));
    const ToolRun extracted = runTool(QStringLiteral("osslsigncode"),
                                      {QStringLiteral("extract-signature"), QStringLiteral("-in"),
                                       file, QStringLiteral("-out"), signature});
    if (!extracted.ok)
        return fail(reason, extracted.problem);
    const ToolRun printed =
        runTool(QStringLiteral("openssl"),
                {QStringLiteral("pkcs7"), QStringLiteral("-inform"), QStringLiteral("DER"),
                 QStringLiteral("-in"), signature, QStringLiteral("-print_certs")});
    if (!printed.ok)
        return fail(reason, printed.problem);

    // A certificate that openssl cannot read is skipped rather than failing the whole check.
    for (const QByteArray &pem : pemCertificates(printed.output)) {
        const ToolRun named = runTool(QStringLiteral("openssl"),
                                      {QStringLiteral("x509"), QStringLiteral("-noout"),
                                       QStringLiteral("-serial"), QStringLiteral("-issuer"),
                                       QStringLiteral("-nameopt"), QStringLiteral("compat")},
                                      pem);
        if (!named.ok)
            continue;
        QByteArray certificateSerial;
        QByteArray certificateIssuer;
        for (const QByteArray &line : named.output.split('\n')) {
            if (line.startsWith("serial="))
                certificateSerial = line.mid(7).trimmed();
            else if (line.startsWith("issuer="))
                certificateIssuer = line.mid(7).trimmed();
        }
        // The serial is compared ignoring case, but the issuer must match the osslsigncode text
        // byte for byte.
        if (certificateSerial.compare(serial, Qt::CaseInsensitive) != 0 ||
            certificateIssuer != issuer)
            continue;
        // toHex gives lower-case hex, the same form as the normalised pin.
        const QByteArray hash =
            QCryptographicHash::hash(derOf(pem), QCryptographicHash::Sha256).toHex();
        // The first matching certificate decides; a wrong hash fails at once, without looking at
        // later certificates.
        if (hash != pinnedHash)
            return fail(reason, QStringLiteral("signed by a certificate other than the pinned one "
                                               "(SHA-256 %1)")
                                    .arg(QString::fromLatin1(hash)));
        return true;
    }
    return fail(reason, QStringLiteral("the signer certificate is not in the signature"));
}
