#pragma once

#include "remote/RemoteEndpoint.h"

#include <QByteArray>
#include <QString>

namespace qr {

// The remote page's small web server, without the sockets: what to answer
// to the bytes a browser sent. It serves only GET (and HEAD) of a few
// fixed paths from the program's own resources, nothing from the disk, and
// hands a WebSocket upgrade of /ws on to the socket server. A request's
// head is at most kMaxHeadBytes; a body is never taken.
class HttpResponder {
public:
    static constexpr qsizetype kMaxHeadBytes = 8192;
    static constexpr int kMaxHeaders = 48;
    // Where the page's live messages go.
    static constexpr const char* kSocketPath = "/ws";

    enum class Verdict {
        NeedMore, // the head is not complete yet
        Respond,  // send response, then close
        Upgrade,  // a WebSocket handshake for /ws: hand the connection on untouched
    };
    struct Outcome {
        Verdict verdict = Verdict::NeedMore;
        QByteArray response;
        int status = 0;
    };

    explicit HttpResponder(RemoteEndpoint endpoint);

    // received: everything the connection has sent so far.
    Outcome answer(const QByteArray& received) const;

    // The page's files: path -> resource, and their content types.
    struct File {
        const char* path;
        const char* resource;
        const char* type;
    };
    static const File* fileFor(const QByteArray& path);

    // The headers every response carries: no caching, no sniffing, no
    // referrer, no framing, and scripts, styles and sockets only from here.
    QByteArray securityHeaders() const;

private:
    QByteArray response(int status, const QByteArray& type, const QByteArray& body, bool withBody,
                        const QByteArray& extra = {}) const;
    Outcome error(int status, const QByteArray& extra = {}) const;

    RemoteEndpoint endpoint_;
};

} // namespace qr
