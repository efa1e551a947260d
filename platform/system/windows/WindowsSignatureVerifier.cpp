/*
 * Checks a file's Authenticode signature with WinVerifyTrust and then compares the SHA-256 of the
 * signing certificate with a pinned value. The trust check opens provider state, and the signer's
 * certificate is read from that state. The state is then closed. Only after that are the results
 * judged, in a fixed order: the system's verdict, then whether the certificate could be read, then
 * the pin. Every refusal goes through fail(), so the caller gets false and, if it passed a reason
 * pointer, a text.
 */
#include "WindowsSignatureVerifier.h"

#include <QDir>

#include <string>

// clang-format off
#include <windows.h>
#include <wincrypt.h>
#include <wintrust.h>
#include <softpub.h>
// clang-format on

namespace {

// Writes the reason only when the caller asked for one, so a null reason simply skips the text.
bool fail(QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
    return false;
}

// Formats the status as eight lower-case hex digits with a prefix, for example 5 becomes
// "0x00000005".
QString statusText(LONG status)
{
    return QStringLiteral("0x%1").arg(ulong(status), 8, 16, QLatin1Char('0'));
}

// The SHA-256 of the certificate that made the primary signature, as lower-case hex; empty
// when the trust provider has no signer.
QByteArray signerHash(HANDLE stateData)
{
    // Each step returns an empty array when it finds nothing, and verify() treats that as an
    // unreadable certificate.
    CRYPT_PROVIDER_DATA *provider = WTHelperProvDataFromStateData(stateData);
    if (!provider)
        return QByteArray();
    // Index 0 with FALSE asks for the first signer itself, not one of its counter-signers.
    CRYPT_PROVIDER_SGNR *signer = WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0);
    if (!signer)
        return QByteArray();
    // Index 0 of the signer's chain is the certificate that made the signature.
    CRYPT_PROVIDER_CERT *certificate = WTHelperGetProvCertFromChain(signer, 0);
    if (!certificate || !certificate->pCert)
        return QByteArray();
    BYTE hash[32] = {};
    DWORD size = sizeof(hash);
    // The hash covers the whole encoded certificate, and any length other than 32 bytes counts as
    // failure.
    if (!CryptHashCertificate2(L"SHA256", 0, nullptr, certificate->pCert->pbCertEncoded,
                               certificate->pCert->cbCertEncoded, hash, &size) ||
        size != sizeof(hash))
        return QByteArray();
    // toHex gives 64 lower-case characters, which is the form that the pinned hash is compared in.
    return QByteArray(reinterpret_cast<const char *>(hash), int(size)).toHex();
}

} // namespace

WindowsSignatureVerifier::WindowsSignatureVerifier(const SignerPin &pin)
    : m_pin(pin)
{
}

bool WindowsSignatureVerifier::verify(const QString &file, QString *reason) const
{
    // An unset or unusable pin refuses every file before any system call is made.
    const QByteArray pinnedHash = m_pin.normalizedSha256();
    if (pinnedHash.isEmpty())
        return fail(reason, QStringLiteral("no valid SHA-256 of the signer certificate is set"));

    // fileInfo keeps a pointer into path, so path has to outlive both WinVerifyTrust calls.
    const std::wstring path = QDir::toNativeSeparators(file).toStdWString();
    WINTRUST_FILE_INFO fileInfo = {};
    fileInfo.cbStruct = sizeof(fileInfo);
    fileInfo.pcwszFilePath = path.c_str();

    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    WINTRUST_DATA data = {};
    data.cbStruct = sizeof(data);
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_WHOLECHAIN;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &fileInfo;
    // The verify action keeps provider state in hWVTStateData, which signerHash() reads and the
    // close call later releases.
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    data.dwProvFlags = WTD_SAFER_FLAG;

    // INVALID_HANDLE_VALUE as the window means that no interactive user is involved.
    const HWND noWindow = static_cast<HWND>(INVALID_HANDLE_VALUE);
    const LONG status = WinVerifyTrust(noWindow, &action, &data);
    QByteArray hash;
    // The hash is read here, while the provider state is still open; after the close it cannot be
    // reached.
    if (status == ERROR_SUCCESS)
        hash = signerHash(data.hWVTStateData);

    // The state of the trust provider is released in every case.
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(noWindow, &action, &data);

    if (status != ERROR_SUCCESS)
        return fail(reason, QStringLiteral("the system's trust check refused the signature (%1)")
                                .arg(statusText(status)));
    if (hash.isEmpty())
        return fail(reason, QStringLiteral("the signer certificate cannot be read"));
    // The message carries the hash that was found, so the actual publisher's certificate can be
    // identified.
    if (hash != pinnedHash)
        return fail(reason, QStringLiteral("signed by a certificate other than the pinned one "
                                           "(SHA-256 %1)")
                                .arg(QString::fromLatin1(hash)));
    return true;
}
