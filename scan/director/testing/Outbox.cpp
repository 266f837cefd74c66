/*
 * Parses a mail message file with GMime and collects the decoded content of its named parts, keyed
 * by file name.
 */
#include "scan/director/testing/Outbox.h"

#include <gmime/gmime.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace scan::testing {

std::map<std::string, std::string> attachmentsOf(const std::string& hostPath) {
  g_mime_init();
  std::map<std::string, std::string> attachments;
  std::ifstream in(hostPath, std::ios::binary);
  std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  GMimeStream* stream = g_mime_stream_mem_new_with_buffer(raw.data(), raw.size());
  GMimeParser* parser = g_mime_parser_new_with_stream(stream);
  GMimeMessage* message = g_mime_parser_construct_message(parser, nullptr);
  if (message) {
    GMimeObject* body = g_mime_message_get_mime_part(message);
    std::vector<GMimeObject*> parts;
    // Only the top level of a multipart body is walked; a body that is a single part is examined
    // itself.
    if (GMIME_IS_MULTIPART(body))
      for (int i = 0; i < g_mime_multipart_get_count(GMIME_MULTIPART(body)); ++i)
        parts.push_back(g_mime_multipart_get_part(GMIME_MULTIPART(body), i));
    else parts.push_back(body);
    for (GMimeObject* part : parts) {
      // Skips parts without a file name, such as the mail's text, and nested multiparts, which are
      // not GMimePart objects.
      if (!GMIME_IS_PART(part) || !g_mime_part_get_filename(GMIME_PART(part))) continue;
      GMimeStream* out = g_mime_stream_mem_new();
      // Writing through the data wrapper undoes the transfer encoding, such as base64.
      g_mime_data_wrapper_write_to_stream(g_mime_part_get_content(GMIME_PART(part)), out);
      GByteArray* array = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out));
      // The bytes are copied before the stream that owns the array is released. Of two attachments
      // with one name the later wins.
      attachments[g_mime_part_get_filename(GMIME_PART(part))] =
          std::string(reinterpret_cast<char*>(array->data), array->len);
      g_object_unref(out);
    }
    // The parts belong to the message, so it is released only after the loop.
    g_object_unref(message);
  }
  g_object_unref(parser);
  g_object_unref(stream);
  return attachments;
}

}  // namespace scan::testing
