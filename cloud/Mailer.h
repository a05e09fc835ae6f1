// Outgoing mail: password-reset messages written to an outbox folder or sent over SMTP.
#pragma once
#include <memory>
#include <string>

namespace ringcraft::cloud {

class Mailer {
  public:
    virtual ~Mailer() = default;
    // False when the message could not be handed on; the caller logs that without the body.
    virtual bool Send(const std::string& to, const std::string& subject, const std::string& body) = 0;
};

// One file per message ("<seconds>-<random>.eml"), written whole and then renamed into place.
std::unique_ptr<Mailer> MakeOutboxMailer(const std::string& folder, const std::string& from);
// smtp://host:port or smtps://user:password@host:port through libcurl.
std::unique_ptr<Mailer> MakeSmtpMailer(const std::string& url, const std::string& from);
// Drops every message (no mail configured).
std::unique_ptr<Mailer> MakeNullMailer();

}  // namespace ringcraft::cloud
