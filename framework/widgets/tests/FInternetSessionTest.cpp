/*
 * Runs download sessions against a small HTTP server that lives inside the test process, so no
 * outside network is needed. The fixture owns the server, the session and a temporary file that
 * already holds a few bytes. Tests ask for a path, then compare both the returned flag and the
 * whole file with what that path should add. The last test goes below the session and drives the
 * library calls by hand to watch the size of single reads.
 */
#include "framework/widgets/FInternetSession.h"
#include "platform/wininet/Wininet.h"

#include <gtest/gtest.h>

#include <wx/file.h>
#include <wx/filename.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// A loopback HTTP server for the test's life: one thread, one connection at a time, a fixed
// answer per path. "/silent" accepts and says nothing; "/cut" promises more than it sends.
class LoopbackServer {
public:
  // The port is left at zero, so the system picks a free one and getsockname reads it back. The
  // thread starts last because serve() needs a listening socket; a client that connects before the
  // first accept waits in the backlog.
  LoopbackServer() {
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(m_listen, 8);
    socklen_t len = sizeof a;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len);
    m_port = ntohs(a.sin_port);
    m_thread = std::thread([this] { serve(); });
  }
  // The flag goes up before the shutdown, which wakes a blocked accept; without that wake-up the
  // join would wait for a client that may not come.
  ~LoopbackServer() {
    m_stop = true;
    ::shutdown(m_listen, SHUT_RDWR);
    ::close(m_listen);
    m_thread.join();
  }

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
  }

  // The letters cycle through the alphabet, so a dropped or repeated block shows up in the
  // comparison unless its length is a multiple of 26. The size is meant to take several reads.
  static std::string big() {
    std::string body(70000, '\0');
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>('a' + i % 26);
    return body;
  }

private:
  void serve() {
    while (!m_stop) {
      const int c = ::accept(m_listen, nullptr, nullptr);
      if (c < 0) return;
      std::string request;
      char buffer[4096];
      // A request may arrive in pieces, so bytes are gathered until the blank line that ends the
      // header.
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
      }
      // The path lies between the first two spaces. In "GET /big HTTP/1.1" it starts at 4, the
      // next space is at 8, and 8 - 4 gives the four characters of "/big".
      const std::string path = request.substr(4, request.find(' ', 4) - 4);
      std::string answer;
      if (path == "/big") {
        answer = ok(big());
      } else if (path == "/empty") {
        answer = ok("");
      } else if (path == "/missing") {
        answer = "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found";
      } else if (path == "/to-file") {
        answer = "HTTP/1.1 302 Found\r\nLocation: file:///etc/hostname\r\nContent-Length: 0\r\n"
                 "Connection: close\r\n\r\n";
      } else if (path == "/to-big") {
        // The target is relative, so the client has to resolve it against the address it asked
        // for.
        answer = "HTTP/1.1 302 Found\r\nLocation: /big\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      } else if (path == "/cut") {
        // Nine bytes follow a promise of 1000, and then the connection closes.
        answer = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\nonly this";
      } else if (path == "/silent") {
        // Holds the connection without a byte until the client gives up (bounded: 5 s).
        for (int i = 0; i < 50 && !m_stop; ++i) {
          char probe;
          // A result of 0 means that the client closed its side. While it is still connected and
          // quiet the call fails at once instead of blocking, and the loop sleeps and tries again.
          if (::recv(c, &probe, 1, MSG_DONTWAIT) == 0) break;
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
      }
      size_t sent = 0;
      // One send may take just part of a large body, so the loop continues from the count already
      // sent. MSG_NOSIGNAL turns a write to a closed connection into an error rather than a signal
      // that would end the test process.
      while (sent < answer.size()) {
        const ssize_t n = ::send(c, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
      ::close(c);
    }
  }
  static std::string ok(const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
  }

  int m_listen = -1;
  int m_port = 0;
  // Written by the test's thread and read by the server's, hence atomic.
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

class FInternetSessionTest : public testing::Test {
protected:
  // The file starts with four bytes, so a download that overwrites instead of appending is
  // noticed.
  void SetUp() override {
    m_path = wxFileName::CreateTempFileName("quadrel-download");
    ASSERT_TRUE(m_file.Open(m_path, wxFile::write));
    ASSERT_EQ(m_file.Write("kept", 4), 4u);
    m_session.setTimeouts(2, 1);
  }
  void TearDown() override {
    m_file.Close();
    wxRemoveFile(m_path);
  }
  // Reads through a second handle, which leaves the write position of m_file where the next
  // download must continue.
  std::string contents() {
    m_file.Flush();
    wxFile in(m_path);
    std::string text(static_cast<size_t>(in.Length()), '\0');
    in.Read(text.data(), text.size());
    return text;
  }

  // Declared first and therefore destroyed last: the session is gone before the server joins its
  // thread.
  LoopbackServer m_server;
  FInternetSessionWin m_session{"test"};
  wxString m_path;
  wxFile m_file;
};

TEST_F(FInternetSessionTest, DownloadsAppendWholeResourcesOnly) {
  const struct {
    const char* path;
    bool ok;
    std::string added;
  } cases[] = {{"/big", true, LoopbackServer::big()},
               {"/to-big", true, LoopbackServer::big()},
               {"/empty", true, ""},
               {"/missing", false, ""},
               {"/to-file", false, ""},
               {"/cut", false, ""},
               {"/silent", false, ""}};
  // All cases share one file, so every expectation builds on the content before it. A failed
  // download must add nothing, not even the bytes that arrived before "/cut" broke off.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string before = contents();
    EXPECT_EQ(m_session.downloadFile(m_server.url(c.path), m_file), c.ok);
    EXPECT_EQ(contents(), before + c.added);
  }
}

TEST_F(FInternetSessionTest, OtherSchemesAreRefusedAtOnce) {
  for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", ""})
    EXPECT_FALSE(m_session.downloadFile(url, m_file)) << url;
  EXPECT_EQ(contents(), "kept");
}

TEST_F(FInternetSessionTest, LargeResourceArrivesInBoundedReads) {
  TWininet library;
  ASSERT_TRUE(library.IsWininetDllReady());
  void* session = library.InternetOpenW();
  wininet::Request* request = library.InternetOpenUrlW(session, m_server.url("/big").c_str());
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(library.HttpStatus(request), 200);
  std::string received;
  // The 100 spare bytes give a read that overshoots slightly room to land, so the size check below
  // reports it instead of memory being overwritten.
  std::vector<char> buffer(FInternetSessionWin::kReadSize + 100);
  uint32_t read = 0;
  int reads = 0;
  // A successful read of zero bytes marks the end of the body.
  while (library.InternetReadFile(request, buffer.data(), FInternetSessionWin::kReadSize, &read) &&
         read > 0) {
    EXPECT_LE(read, FInternetSessionWin::kReadSize);
    received.append(buffer.data(), read);
    ++reads;
  }
  library.InternetCloseUrl(request);
  library.InternetCloseHandle(session);
  EXPECT_EQ(received, LoopbackServer::big());
  // Two reads would have to carry 35000 bytes on average; three or more show that the body came in
  // pieces.
  EXPECT_GE(reads, 3);
}

}  // namespace
