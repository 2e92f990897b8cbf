/*
 * Checks how command line, config file, environment and defaults are merged into one Settings
 * value, and what the resolver writes to disk on the way. Tests fill a CommandLine, by hand or
 * through parse_command_line, and pass it to resolve_settings with a fake environment; the result
 * holds either settings with notices or an error with an exit code. Files live in a temporary
 * folder owned by the fixture, so resolving twice within a test acts like a second start that
 * finds what the first one saved. Tests that need a particular config file write it first and name
 * it in CommandLine::config.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>

#include "app/options.h"
#include "app/settings.h"
#include "support/temp_dir.h"

namespace online {
namespace {

// Gives a test its own folder and a fake environment, so the real HOME and the user's own config
// file are not used. Tests change env_ directly to act out other environments.
class SettingsTest : public ::testing::Test {
protected:
    // The lookup captures this and reads env_ when it is called, so changes made before resolve()
    // count; it must not outlive the fixture. An unset name gives nullopt, which differs from a
    // name set to an empty string.
    EnvironmentLookup environment() const {
        return [this](const char* name) -> std::optional<std::string> {
            const auto found = env_.find(name);
            return found == env_.end() ? std::nullopt : std::optional(found->second);
        };
    }

    std::variant<ResolvedSettings, SettingsError> resolve(const CommandLine& line) const {
        return resolve_settings(line, environment());
    }

    // For cases that must succeed. An error is recorded with its message, but the test goes on
    // with default-constructed settings, so further failures after it may just follow from the
    // first.
    ResolvedSettings resolve_ok(const CommandLine& line) const {
        auto result = resolve(line);
        if (auto* error = std::get_if<SettingsError>(&result)) {
            ADD_FAILURE() << error->message;
            return {};
        }
        return std::get<ResolvedSettings>(result);
    }

    void write_file(const std::filesystem::path& path, const std::string& text, int mode) {
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream replaces old content and is closed at the end of this statement, so
        // the text is on file before the mode changes. The later chmod sets the exact mode, which
        // the umask would otherwise influence.
        std::ofstream(path) << text;
        chmod(path.c_str(), static_cast<mode_t>(mode));
    }

    static int mode_of(const std::filesystem::path& path) {
        // Zeroed so that a failed stat, for example on a missing file, yields mode 0 and fails the
        // comparison with 0600 or 0700.
        struct stat info {};
        stat(path.c_str(), &info);
        // The mask drops the file type bits and leaves the nine permission bits.
        return static_cast<int>(info.st_mode & 0777);
    }

    // Must stay declared before env_, whose initializer calls dir_.path(); members are initialized
    // in declaration order.
    test::TempDir dir_;
    std::map<std::string, std::string> env_ = {{"HOME", (dir_.path() / "home").string()},
                                               {"XDG_DATA_HOME", (dir_.path() / "xdg").string()}};
};

TEST_F(SettingsTest, FirstStartGeneratesCodesIntoAPrivateConfigFile) {
    const ResolvedSettings first = resolve_ok({});
    const Settings& s = first.settings;
    // Both HOME and XDG_DATA_HOME are set here, and the latter wins.
    EXPECT_EQ(s.data_dir, dir_.path() / "xdg" / "spaceshooter-online");
    EXPECT_EQ(s.config_path, s.data_dir / "spaceshooter-online.conf");
    EXPECT_EQ(s.host, "127.0.0.1");
    EXPECT_EQ(s.port, 8080);
    EXPECT_TRUE(std::holds_alternative<SqliteLocation>(s.store));
    EXPECT_EQ(s.pipe_limit, 1000u);
    EXPECT_EQ(s.token_lifetime, std::chrono::seconds(3600));
    EXPECT_TRUE(is_valid_write_code(s.codes.write_code));
    EXPECT_TRUE(is_valid_read_code(s.codes.read_code));
    EXPECT_EQ(mode_of(s.config_path), 0600);
    EXPECT_EQ(mode_of(s.data_dir), 0700);
    ASSERT_EQ(first.notices.size(), 1u);
    // The notice tells where the codes are kept but must not contain them, since notices are meant
    // for output that others may see.
    EXPECT_NE(first.notices[0].find(s.config_path.string()), std::string::npos);
    EXPECT_EQ(first.notices[0].find(s.codes.write_code), std::string::npos);
    EXPECT_EQ(first.notices[0].find(s.codes.read_code), std::string::npos);

    // The second start reads the codes back from the file written by the first. Equal codes and no
    // notice show that nothing was generated again.
    const ResolvedSettings second = resolve_ok({});
    EXPECT_EQ(second.settings.codes.write_code, s.codes.write_code);
    EXPECT_EQ(second.settings.codes.read_code, s.codes.read_code);
    EXPECT_TRUE(second.notices.empty());
}

// The administration code clears and deletes; clients never hold it. It is generated like the
// other codes, also for a config file written before there was one, and never shown.
TEST_F(SettingsTest, TheAdministrationCodeIsGeneratedAndKeptPrivately) {
    const ResolvedSettings first = resolve_ok({});
    const BoardCodes& codes = first.settings.codes;
    EXPECT_TRUE(is_valid_admin_code(codes.admin_code));
    EXPECT_NE(codes.admin_code, codes.write_code);
    ASSERT_EQ(first.notices.size(), 1u);
    EXPECT_NE(first.notices[0].find("administration code"), std::string::npos);
    EXPECT_EQ(first.notices[0].find(codes.admin_code), std::string::npos);
    EXPECT_EQ(resolve_ok({}).settings.codes.admin_code, codes.admin_code);

    const std::filesystem::path older = dir_.path() / "older.conf";
    const std::string write(44, 'w'), read(24, 'e');
    // Has the two other codes but no admin_code line, so just that one is generated and the given
    // write code stays as it is.
    write_file(older, "write_code = " + write + "\nread_code = " + read + "\n", 0600);
    CommandLine line;
    line.config = older.string();
    const ResolvedSettings upgraded = resolve_ok(line);
    EXPECT_EQ(upgraded.settings.codes.write_code, write);
    EXPECT_TRUE(is_valid_admin_code(upgraded.settings.codes.admin_code));
    ASSERT_EQ(upgraded.notices.size(), 1u);
    EXPECT_NE(upgraded.notices[0].find("generated the board's administration code"),
              std::string::npos)
        << upgraded.notices[0];
    EXPECT_EQ(mode_of(older), 0600);
    // Resolving once more returns the same code, which shows that it was added to the older file
    // and not merely held in memory.
    EXPECT_EQ(resolve_ok(line).settings.codes.admin_code, upgraded.settings.codes.admin_code);
}

TEST_F(SettingsTest, BoardSizeAndPacingFromOptionsAndTheConfigFile) {
    const Settings defaults = resolve_ok({}).settings;
    EXPECT_EQ(defaults.max_entries, 100'000u);
    EXPECT_EQ(defaults.pacing.adds_per_second, 1);
    EXPECT_EQ(defaults.pacing.add_burst, 20);
    EXPECT_EQ(defaults.pacing.login_attempts_per_name, 5);
    EXPECT_EQ(defaults.pacing.login_window, std::chrono::seconds(600));
    EXPECT_EQ(defaults.pacing.login_pause, std::chrono::seconds(60));
    EXPECT_TRUE(defaults.pacing.pace_loopback);

    const std::filesystem::path config = dir_.path() / "paced.conf";
    write_file(config,
               "max_entries = 500\nadds_per_second = 0.5\nadd_burst = 3\n"
               "login_attempts_per_name = 2\nlogin_attempts_per_client = 9\n"
               "login_window = 30\nlogin_pause = 7\npace_loopback = no\n",
               0600);
    CommandLine line;
    line.config = config.string();
    // The file says 3 and this says 4. The other values still come from the file, so the override
    // works per key and does not discard the file.
    line.add_burst = "4";  // the command line wins
    const Settings paced = resolve_ok(line).settings;
    EXPECT_EQ(paced.max_entries, 500u);
    // 0.5 has an exact binary form, so comparing with EXPECT_EQ is sound; a value such as 0.1
    // would depend on how it was parsed.
    EXPECT_EQ(paced.pacing.adds_per_second, 0.5);
    EXPECT_EQ(paced.pacing.add_burst, 4);
    EXPECT_EQ(paced.pacing.login_attempts_per_name, 2);
    EXPECT_EQ(paced.pacing.login_attempts_per_client, 9);
    EXPECT_EQ(paced.pacing.login_window, std::chrono::seconds(30));
    EXPECT_EQ(paced.pacing.login_pause, std::chrono::seconds(7));
    EXPECT_FALSE(paced.pacing.pace_loopback);
}

TEST_F(SettingsTest, DataFolderFallsBackToHome) {
    env_.erase("XDG_DATA_HOME");
    EXPECT_EQ(resolve_ok({}).settings.data_dir,
              dir_.path() / "home" / ".local" / "share" / "spaceshooter-online");
    // A relative value is ignored, not reported as an error, so the result equals the one with the
    // variable unset.
    env_["XDG_DATA_HOME"] = "relative/path";  // only absolute paths count
    EXPECT_EQ(resolve_ok({}).settings.data_dir,
              dir_.path() / "home" / ".local" / "share" / "spaceshooter-online");
    // With neither variable there is no place for the data folder, and that is an error. An
    // explicit data_dir needs no environment, as the last check shows.
    env_.clear();
    auto result = resolve({});
    ASSERT_TRUE(std::holds_alternative<SettingsError>(result));
    CommandLine explicit_dir;
    explicit_dir.data_dir = (dir_.path() / "given").string();
    EXPECT_EQ(resolve_ok(explicit_dir).settings.data_dir, dir_.path() / "given");
}

TEST_F(SettingsTest, CommandLineWinsOverConfigFile) {
    const std::filesystem::path config = dir_.path() / "custom.conf";
    const std::string write(44, 'w');
    const std::string read(24, 'e');
    // Also covers the syntax: a comment line, an empty line and a key without spaces around its
    // equals sign are accepted.
    write_file(config,
               "# comment\n\nlisten = 0.0.0.0:9000\npipe_limit=50\ntoken_lifetime = 60\n"
               "store = redis://cache.local:6380/2\nwrite_code = " +
                   write + "\nread_code = " + read + "\n",
               0600);
    CommandLine line;
    line.config = config.string();
    const Settings from_file = resolve_ok(line).settings;
    EXPECT_EQ(from_file.host, "0.0.0.0");
    EXPECT_EQ(from_file.port, 9000);
    EXPECT_EQ(from_file.pipe_limit, 50u);
    EXPECT_EQ(from_file.token_lifetime, std::chrono::seconds(60));
    EXPECT_EQ(from_file.codes.write_code, write);
    const auto& redis = std::get<RedisAddress>(from_file.store);
    EXPECT_EQ(redis.host, "cache.local");
    EXPECT_EQ(redis.port, 6380);
    EXPECT_EQ(redis.database, 2);

    // Brackets separate an IPv6 address from its port and are removed from the stored host. The
    // same address without them, as in ::1:80, is refused in RefusesBadValuesWithExitCode2.
    line.listen = "[::1]:7000";
    line.pipe_limit = "10";
    line.write_code = std::string(44, 'Z');
    line.store = "sqlite:/tmp/other.db";
    const Settings overridden = resolve_ok(line).settings;
    EXPECT_EQ(overridden.host, "::1");
    EXPECT_EQ(overridden.port, 7000);
    EXPECT_EQ(overridden.pipe_limit, 10u);
    EXPECT_EQ(overridden.codes.write_code, std::string(44, 'Z'));
    // No read code was given on the command line, so the file's value stays.
    EXPECT_EQ(overridden.codes.read_code, read);
    EXPECT_EQ(std::get<SqliteLocation>(overridden.store).file, "/tmp/other.db");
}

TEST_F(SettingsTest, CodesFromTheCommandLineWriteNoConfigFile) {
    // With all three codes given there is nothing to generate, hence nothing to save and no
    // notice. Leaving one out would bring back the generated file of a first start.
    CommandLine line;
    line.write_code = std::string(44, 'A');
    line.read_code = std::string(24, '0');
    line.admin_code = std::string(44, 'B');
    const ResolvedSettings result = resolve_ok(line);
    EXPECT_TRUE(result.notices.empty());
    EXPECT_FALSE(std::filesystem::exists(result.settings.config_path));
    EXPECT_EQ(result.settings.codes.admin_code, std::string(44, 'B'));
}

TEST_F(SettingsTest, RefusesBadValuesWithExitCode2) {
    struct Case {
        // A pointer to member lets the table name which option to fill, so one loop serves the
        // whole list. It fits options held as optional strings; public names are a list and are
        // tested separately.
        std::optional<std::string> CommandLine::*field;
        std::string value;
        std::string mentioned;
    };
    // Many values sit just past a limit or differ in one respect: port 65536 is one too high, 43
    // characters are one short of a write code, and 43 plus a dash has the right length but a
    // wrong character. The third column is the text the error must contain; for a certificate
    // without a key that is the missing option, not the given one.
    const std::vector<Case> cases = {
        {&CommandLine::listen, "localhost", "--listen"},
        {&CommandLine::listen, "127.0.0.1:65536", "--listen"},
        {&CommandLine::listen, "::1:80", "--listen"},
        {&CommandLine::listen, ":80", "--listen"},
        {&CommandLine::store, "mysql://db", "--store"},
        {&CommandLine::store, "redis://", "--store"},
        {&CommandLine::store, "redis://host:0", "--store"},
        {&CommandLine::store, "redis://user:pw@host:6379", "--store"},
        {&CommandLine::store, "sqlite:", "--store"},
        {&CommandLine::write_code, std::string(43, 'a'), "--write-code"},
        {&CommandLine::write_code, std::string(43, 'a') + "-", "--write-code"},
        {&CommandLine::read_code, std::string(24, 'A'), "--read-code"},
        {&CommandLine::pipe_limit, "0", "--pipe-limit"},
        {&CommandLine::pipe_limit, "ten", "--pipe-limit"},
        {&CommandLine::token_lifetime, "0", "--token-lifetime"},
        {&CommandLine::token_lifetime, "99999999", "--token-lifetime"},
        {&CommandLine::threads, "-1", "--threads"},
        {&CommandLine::tls_cert, "server.crt", "--tls-key"},  // a certificate needs its key
        {&CommandLine::tls_key, "server.key", "--tls-cert"},
        {&CommandLine::tls_cert, "", "--tls-cert"},
        {&CommandLine::admin_code, std::string(24, 'a'), "--admin-code"},
        {&CommandLine::admin_code, std::string(44, 'W'), "differ from the write code"},
        {&CommandLine::max_entries, "0", "--max-entries"},
        {&CommandLine::adds_per_second, "0", "--adds-per-second"},
        {&CommandLine::adds_per_second, "fast", "--adds-per-second"},
        {&CommandLine::add_burst, "0", "--add-burst"},
        {&CommandLine::login_attempts_per_name, "0", "--login-attempts-per-name"},
        {&CommandLine::login_attempts_per_client, "1.5", "--login-attempts-per-client"},
        {&CommandLine::login_window, "0", "--login-window"},
        {&CommandLine::login_pause, "86401", "--login-pause"},
        {&CommandLine::pace_loopback, "off", "--pace-loopback"},
    };
    for (const Case& c : cases) {
        CommandLine line;
        // Set before the case's own value, so a write code under test replaces it. The admin code
        // of 44 W's needs it as well: it is well formed and is refused just for being equal to
        // this one.
        line.write_code = std::string(44, 'W');
        line.*(c.field) = c.value;
        auto result = resolve(line);
        ASSERT_TRUE(std::holds_alternative<SettingsError>(result)) << c.mentioned << " " << c.value;
        const SettingsError& error = std::get<SettingsError>(result);
        EXPECT_EQ(error.exit_code, 2);
        EXPECT_NE(error.message.find(c.mentioned), std::string::npos) << error.message;
    }
}

TEST_F(SettingsTest, ConfigFileProblems) {
    const std::filesystem::path config = dir_.path() / "x.conf";
    CommandLine line;
    line.config = config.string();

    write_file(config, "colour = blue\n", 0600);
    auto unknown = resolve(line);
    ASSERT_TRUE(std::holds_alternative<SettingsError>(unknown));
    EXPECT_NE(std::get<SettingsError>(unknown).message.find("x.conf:1: unknown key 'colour'"),
              std::string::npos);

    write_file(config, "listen 127.0.0.1:1\n", 0600);
    ASSERT_TRUE(std::holds_alternative<SettingsError>(resolve(line)));

    write_file(config, "read_code = short\n", 0600);
    auto bad_code = resolve(line);
    ASSERT_TRUE(std::holds_alternative<SettingsError>(bad_code));
    // An error from the file names the key as written there, not the option --read-code.
    EXPECT_NE(std::get<SettingsError>(bad_code).message.find("'read_code' in"), std::string::npos);

    // A config file others can read holds the codes in plain sight: it is made private.
    write_file(config, "pipe_limit = 3\n", 0644);
    // The file lacks codes too, so a notice about generated ones may follow; the one about the
    // mode is expected first.
    const ResolvedSettings loose = resolve_ok(line);
    EXPECT_EQ(mode_of(config), 0600);
    ASSERT_FALSE(loose.notices.empty());
    EXPECT_NE(loose.notices[0].find("0600"), std::string::npos);
    std::ifstream in(config);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("pipe_limit = 3"), std::string::npos);  // kept, codes appended
    EXPECT_NE(text.find("write_code = " + loose.settings.codes.write_code), std::string::npos);
}

TEST_F(SettingsTest, ConnectionOptionsFromTheCommandLineAndTheConfigFile) {
    const char* argv[] = {"spaceshooter-online",
                          "--public-name",
                          "game.example.org",
                          "--public-name=a.example, B.example",
                          "--trust-proxy",
                          "--max-connections-per-client",
                          "8"};
    // The count must match the array, which has seven elements and no null pointer at its end.
    const auto parsed = parse_command_line(7, argv);
    ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed));
    const Settings given = resolve_ok(std::get<CommandLine>(parsed)).settings;
    // Repeated options add up instead of replacing each other, and a comma-separated value is
    // split with the spaces trimmed. Letter case is kept, as B.example shows.
    EXPECT_EQ(given.public_names,
              (std::vector<std::string>{"game.example.org", "a.example", "B.example"}));
    EXPECT_TRUE(given.trust_proxy);
    EXPECT_EQ(given.max_connections_per_client, 8u);

    const Settings defaults = resolve_ok({}).settings;
    EXPECT_TRUE(defaults.public_names.empty());
    EXPECT_FALSE(defaults.trust_proxy);
    EXPECT_EQ(defaults.max_connections_per_client, 64u);

    const std::filesystem::path config = dir_.path() / "c.conf";
    CommandLine line;
    line.config = config.string();
    write_file(config,
               "public_name = board.example\ntrust_proxy = yes\nmax_connections_per_client = 2\n",
               0600);
    const Settings from_file = resolve_ok(line).settings;
    EXPECT_EQ(from_file.public_names, std::vector<std::string>{"board.example"});
    EXPECT_TRUE(from_file.trust_proxy);
    EXPECT_EQ(from_file.max_connections_per_client, 2u);

    // One bad line per file: a port in a name, an empty label between dots, a trailing comma, a
    // word that is neither yes nor no, and a limit of zero. write_file replaces the content each
    // time, so an error cannot come from the previous case.
    const std::vector<std::string> bad_files = {
        "public_name = board.example:8080\n", "public_name = a..b\n",
        "public_name = board.example,\n",     "trust_proxy = maybe\n",
        "max_connections_per_client = 0\n",
    };
    for (const std::string& text : bad_files) {
        write_file(config, text, 0600);
        auto result = resolve(line);
        ASSERT_TRUE(std::holds_alternative<SettingsError>(result)) << text;
        EXPECT_EQ(std::get<SettingsError>(result).exit_code, 2);
    }
    CommandLine bad_name;
    // A full address is not a name. The error points to the option because the value did not come
    // from a file.
    bad_name.public_names = {"http://game.example.org/"};
    auto refused = resolve(bad_name);
    ASSERT_TRUE(std::holds_alternative<SettingsError>(refused));
    EXPECT_NE(std::get<SettingsError>(refused).message.find("--public-name"), std::string::npos);
}

TEST_F(SettingsTest, HttpsFilesFromTheCommandLineOrTheConfigFile) {
    EXPECT_FALSE(resolve_ok({}).settings.tls_cert);
    // Uses both spellings, a value as the next argument and one after an equals sign, and they
    // must give the same kind of result.
    const char* argv[] = {"spaceshooter-online", "--tls-cert", "/etc/game/server.crt",
                          "--tls-key=/etc/game/server.key"};
    const auto parsed = parse_command_line(4, argv);
    ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed));
    const Settings given = resolve_ok(std::get<CommandLine>(parsed)).settings;
    EXPECT_EQ(given.tls_cert, std::filesystem::path("/etc/game/server.crt"));
    EXPECT_EQ(given.tls_key, std::filesystem::path("/etc/game/server.key"));

    const std::filesystem::path config = dir_.path() / "c.conf";
    CommandLine line;
    line.config = config.string();
    write_file(config, "tls_cert = /srv/a.crt\ntls_key = /srv/a.key\n", 0600);
    const ResolvedSettings from_file = resolve_ok(line);
    EXPECT_EQ(from_file.settings.tls_cert, std::filesystem::path("/srv/a.crt"));
    EXPECT_EQ(from_file.settings.tls_key, std::filesystem::path("/srv/a.key"));

    // Replaces the complete pair with a certificate alone, which is refused in a file as it is on
    // the command line; here the message uses the file's key name.
    write_file(config, "tls_cert = /srv/a.crt\n", 0600);
    auto refused = resolve(line);
    ASSERT_TRUE(std::holds_alternative<SettingsError>(refused));
    EXPECT_NE(std::get<SettingsError>(refused).message.find("tls_cert"), std::string::npos);
}

}  // namespace
}  // namespace online
