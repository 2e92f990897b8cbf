/*
 * Makes throwaway keys and certificates by running the openssl program, which must be on the
 * machine. A certificate is made in two steps, first the key and then a self-signed certificate
 * over it, and a failing step throws with openssl's own error text.
 */
#include "support/test_certificate.h"

#include <stdexcept>

#include "support/child_process.h"

namespace online::test {

TestCertificate make_test_certificate(const std::filesystem::path& folder,
                                      const std::string& extra_name) {
    TestCertificate made{folder / "server.crt", folder / "server.key"};
    make_test_key(made.key);
    std::string err;
    const int code =
        run_program({"openssl", "req", "-new", "-x509", "-key", made.key.string(), "-out",
                     made.certificate.string(), "-days", "2", "-subj", "/CN=localhost", "-addext",
                     "subjectAltName=DNS:localhost,DNS:" + extra_name + ",IP:127.0.0.1,IP:::1"},
                    nullptr, &err);
    if (code != 0) throw std::runtime_error("openssl req failed: " + err);
    return made;
}

std::filesystem::path make_test_key(const std::filesystem::path& file,
                                    const std::string& passphrase) {
    std::vector<std::string> command = {"openssl", "genpkey",    "-algorithm",
                                        "EC",      "-pkeyopt",   "ec_paramgen_curve:P-256",
                                        "-out",    file.string()};
    if (!passphrase.empty()) {
        command.insert(command.end(), {"-aes-256-cbc", "-pass", "pass:" + passphrase});
    }
    std::string err;
    if (run_program(command, nullptr, &err) != 0) {
        throw std::runtime_error("openssl genpkey failed: " + err);
    }
    // Replaces the whole mode, so whatever the umask left for group and others is gone (0600).
    std::filesystem::permissions(
        file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    return file;
}

}  // namespace online::test
