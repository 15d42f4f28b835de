// System printers on CUPS: the queues and the user's default from cupsGetDests2,
// raw jobs through the destination API. CUPS keeps its state per thread, so these
// are safe to call from the task pool's workers.
#include <cups/cups.h>

#include <strings.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "printing/system_printers.h"

namespace tellimoro::printing {
namespace {

constexpr const char* kJobName = "Tellimoro receipt";
// CUPS refuses longer queue names; a longer text cannot name one.
constexpr std::size_t kMaxQueueName = 127;

// Queue names are bytes to CUPS; the answer to the page must be valid UTF-8, so
// broken sequences become U+FFFD.
std::string as_utf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    bool ok = len > 0 && i + len <= s.size();
    for (std::size_t k = 1; ok && k < len; ++k) ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    if (ok && len > 1) {
      std::uint32_t cp = c & (0x7F >> len);
      for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
      static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
      ok = cp >= kMin[len] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    }
    if (ok) {
      out.append(s.substr(i, len));
      i += len;
    } else {
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return out;
}

// A default or option line in lpoptions that spells a queue in other case gives the
// entry that spelling; the queue's own name is still the last part of its URI.
std::string queue_name(const cups_dest_t& d) {
  const char* uri = cupsGetOption("printer-uri-supported", d.num_options, d.options);
  if (uri) {
    char scheme[32], user[256], host[256], resource[1024];
    int port = 0;
    if (httpSeparateURI(HTTP_URI_CODING_ALL, uri, scheme, sizeof scheme, user, sizeof user, host, sizeof host, &port,
                        resource, sizeof resource) >= HTTP_URI_STATUS_OK) {
      const std::string_view path(resource);
      const std::string_view last = path.substr(path.rfind('/') + 1);
      if (last.size() == std::strlen(d.name) && strncasecmp(last.data(), d.name, last.size()) == 0)
        return std::string(last);
    }
  }
  return d.name;
}

struct DestsDeleter {
  int count;
  void operator()(cups_dest_t* d) const { cupsFreeDests(count, d); }
};

struct InfoDeleter {
  void operator()(cups_dinfo_t* i) const { cupsFreeDestInfo(i); }
};

bool job_was_dropped(int job_id) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/jobs/%d", job_id);
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "job-state");
  ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/jobs/");
  bool dropped = false;
  if (response) {
    if (ipp_attribute_t* state = ippFindAttribute(response, "job-state", IPP_TAG_ENUM)) {
      const int s = ippGetInteger(state, 0);
      dropped = s == IPP_JSTATE_CANCELED || s == IPP_JSTATE_ABORTED;
    }
    ippDelete(response);
  }
  return dropped;
}

}  // namespace

std::vector<SystemPrinter> list_system_printers() {
  std::vector<SystemPrinter> printers;
  cups_dest_t* raw = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &raw);
  if (count <= 0 || !raw) {
    if (raw) cupsFreeDests(count, raw);
    return printers;
  }
  std::unique_ptr<cups_dest_t, DestsDeleter> dests(raw, DestsDeleter{count});
  // Instances (name/instance from lpoptions) are option sets of a queue, not
  // printers of their own; a default instance makes its queue the default.
  // CUPS has already matched the user's default to its queue, ignoring case.
  const char* default_queue = nullptr;
  for (int i = 0; i < count; ++i)
    if (raw[i].is_default && raw[i].name) default_queue = raw[i].name;
  for (int i = 0; i < count; ++i) {
    const cups_dest_t& d = raw[i];
    if (!d.name || !*d.name || d.instance) continue;
    printers.push_back({as_utf8(queue_name(d)), default_queue && strcasecmp(default_queue, d.name) == 0});
  }
  sort_system_printers(printers);
  return printers;
}

bool print_raw(const std::string& printer, std::string_view bytes) {
  // Only a queue CUPS knows by that very name: no empty name (which CUPS reads as
  // "the default"), no instance suffix, nothing that could make another path of it.
  if (printer.empty() || printer.size() > kMaxQueueName || printer.find_first_of("/\\#?") != std::string::npos ||
      printer.find('\0') != std::string::npos)
    return false;
  std::unique_ptr<cups_dest_t, DestsDeleter> dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.c_str(), nullptr),
                                                 DestsDeleter{1});
  if (!dest || !dest->name || strcasecmp(dest->name, printer.c_str()) != 0) return false;

  std::unique_ptr<cups_dinfo_t, InfoDeleter> info(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
  if (!info) return false;

  int job_id = 0;
  if (cupsCreateDestJob(CUPS_HTTP_DEFAULT, dest.get(), info.get(), &job_id, kJobName, 0, nullptr) >
          IPP_STATUS_OK_CONFLICTING ||
      job_id <= 0)
    return false;

  if (cupsStartDestDocument(CUPS_HTTP_DEFAULT, dest.get(), info.get(), job_id, kJobName, CUPS_FORMAT_RAW, 0, nullptr,
                            1) != HTTP_STATUS_CONTINUE) {
    cupsCancelDestJob(CUPS_HTTP_DEFAULT, dest.get(), job_id);
    return false;
  }
  // The whole stream as one document.
  const bool written = cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.data(), bytes.size()) == HTTP_STATUS_CONTINUE;
  // Finishing reads CUPS's answer to the document even after a failed write, which
  // keeps the connection usable; only a document CUPS accepted at the end counts.
  const ipp_status_t finished = cupsFinishDestDocument(CUPS_HTTP_DEFAULT, dest.get(), info.get());
  if (!written || finished > IPP_STATUS_OK_CONFLICTING) {
    cupsCancelDestJob(CUPS_HTTP_DEFAULT, dest.get(), job_id);
    return false;
  }
  return !job_was_dropped(job_id);
}

}  // namespace tellimoro::printing
