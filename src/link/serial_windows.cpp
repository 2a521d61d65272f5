/*
 * Provides the Windows SerialPort. openSerialPort opens the named COM device exclusively, applies
 * the link settings through a DCB, reads them back to confirm them, and purges stale bytes before
 * handing over a WindowsPort. Each read and write sets its own COMMTIMEOUTS, so the wait limit of
 * the SerialPort contract holds per call. Win32 error codes are sorted into Vanished or Io
 * failures.
 */
#include <windows.h>

#include "files/system_text.hpp"
#include "link/serial_port.hpp"

namespace tesmara::link {

namespace {

PortFailure failure(PortProblem problem, DWORD error = 0) {
    return {problem, std::error_code(static_cast<int>(error), std::system_category())};
}

// The errors a port gives once its device is gone: the adapter pulled out.
bool vanishedError(DWORD error) {
    return error == ERROR_DEVICE_NOT_CONNECTED || error == ERROR_BAD_COMMAND ||
           error == ERROR_GEN_FAILURE || error == ERROR_OPERATION_ABORTED ||
           error == ERROR_ACCESS_DENIED || error == ERROR_FILE_NOT_FOUND;
}

PortResult ioFailure(DWORD error) {
    return {0, failure(vanishedError(error) ? PortProblem::Vanished : PortProblem::Io, error)};
}

class WindowsPort final : public SerialPort {
public:
    explicit WindowsPort(HANDLE handle) : handle_(handle) {}
    ~WindowsPort() override { ::CloseHandle(handle_); }
    WindowsPort(const WindowsPort&) = delete;
    WindowsPort& operator=(const WindowsPort&) = delete;

    PortResult write(std::span<const char> bytes, int waitMs) override {
        // The zeroed fields leave only a total write timeout, so WriteFile returns after at most
        // `waitMs` with whatever it managed to send.
        COMMTIMEOUTS t{};
        t.WriteTotalTimeoutConstant = static_cast<DWORD>(waitMs);
        if (!::SetCommTimeouts(handle_, &t)) {
            return ioFailure(::GetLastError());
        }
        DWORD written = 0;
        if (!::WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                         nullptr)) {
            const DWORD error = ::GetLastError();
            // A timeout is no failure: the bytes written so far are reported, possibly zero, as a
            // held line.
            if (error != ERROR_TIMEOUT && error != ERROR_SEM_TIMEOUT) {
                return ioFailure(error);
            }
        }
        return {written, std::nullopt};
    }

    PortResult read(std::span<char> buffer, int waitMs) override {
        // Returns as soon as a byte is there, else after `waitMs`.
        COMMTIMEOUTS t{};
        t.ReadIntervalTimeout = MAXDWORD;
        t.ReadTotalTimeoutMultiplier = MAXDWORD;
        t.ReadTotalTimeoutConstant = static_cast<DWORD>(waitMs);
        if (!::SetCommTimeouts(handle_, &t)) {
            return ioFailure(::GetLastError());
        }
        DWORD got = 0;
        if (!::ReadFile(handle_, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) {
            return ioFailure(::GetLastError());
        }
        // Success with zero bytes means the wait ran out, which receiveProgram counts toward its
        // idle limits.
        return {got, std::nullopt};
    }

    // Only the output side is cleared; bytes already received stay to be read.
    void discard() override { ::PurgeComm(handle_, PURGE_TXABORT | PURGE_TXCLEAR); }

private:
    HANDLE handle_;
};

void applySettings(DCB& dcb, const LinkSettings& s) {
    dcb.BaudRate = static_cast<DWORD>(s.baud);
    dcb.ByteSize = static_cast<BYTE>(s.dataBits);
    dcb.Parity = s.parity == Parity::Even  ? EVENPARITY
                 : s.parity == Parity::Odd ? ODDPARITY
                                           : NOPARITY;
    dcb.fParity = s.parity != Parity::None;
    dcb.StopBits = s.stopBits == 2 ? TWOSTOPBITS : ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fOutX = dcb.fInX = s.flow == FlowControl::XonXoff;
    dcb.XonChar = 0x11;
    dcb.XoffChar = 0x13;
    // These are the input-buffer thresholds at which the driver sends XON and XOFF while
    // receive-side XON/XOFF is on.
    dcb.XonLim = 64;
    dcb.XoffLim = 64;
    dcb.fOutxCtsFlow = s.flow == FlowControl::RtsCts;
    // Without hardware handshake, RTS is simply held raised, as DTR is below, so the other end
    // sees the port as ready.
    dcb.fRtsControl = s.flow == FlowControl::RtsCts ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_ENABLE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fNull = FALSE;
    dcb.fAbortOnError = FALSE;
}

}  // namespace

std::variant<std::unique_ptr<SerialPort>, PortFailure> openSerialPort(const LinkSettings& s) {
    // COM10 and above are reached only through the device namespace.
    const std::wstring name = L"\\\\.\\" + wideFromUtf8(s.port);
    // Share mode 0 opens the port exclusively, so a second open of the same port fails with an
    // Open failure.
    const HANDLE handle = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                        OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return failure(PortProblem::Open, ::GetLastError());
    }
    // The handle is wrapped at once, so every early return below closes it.
    auto port = std::make_unique<WindowsPort>(handle);
    if (::GetFileType(handle) != FILE_TYPE_CHAR) {
        return failure(PortProblem::NotSerial);
    }
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!::GetCommState(handle, &dcb)) {
        // A character device that has no comm state is not a serial port.
        return failure(PortProblem::NotSerial, ::GetLastError());
    }
    applySettings(dcb, s);
    DCB got{};
    got.DCBlength = sizeof got;
    if (!::SetCommState(handle, &dcb) || !::GetCommState(handle, &got)) {
        return failure(PortProblem::Settings, ::GetLastError());
    }
    // SetCommState may accept values that the driver then changes; on read-back only speed, byte
    // size, parity and stop bits are compared.
    if (got.BaudRate != dcb.BaudRate || got.ByteSize != dcb.ByteSize || got.Parity != dcb.Parity ||
        got.StopBits != dcb.StopBits) {
        return failure(PortProblem::Settings);
    }
    ::PurgeComm(handle, PURGE_RXCLEAR | PURGE_TXCLEAR);
    return std::unique_ptr<SerialPort>(std::move(port));
}

}  // namespace tesmara::link
