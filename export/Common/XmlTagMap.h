// A flat tagged text ("<Name>Portname</Name><Type>String</Type>") as a map
// from tag name to text: device property texts, persisted device records and
// property key descriptors are read, changed and written back through it.
#pragma once

#include <map>
#include <string>

class XmlTagMap {
 public:
  // Scans the text; of a tag that occurs twice the first text counts.
  explicit XmlTagMap(const std::string& text = {});
  virtual ~XmlTagMap();

  // Records the entry unless the name is present already.
  void insert(const std::string& name, const std::string& text);
  bool get(const std::string& name, std::string& text) const;
  // Replaces an existing entry's text; false (nothing recorded) when absent.
  bool set(const std::string& name, const std::string& text);
  // Replaces or adds the entry.
  bool put(const std::string& name, const std::string& text);
  // The entries in byte order of their names, built on the first call only;
  // later calls answer that same text.
  std::string toXml();

  static bool lookup(const std::string& text, const std::string& name, std::string& value);

  const std::map<std::string, std::string>& getEntries() const { return entries; }

 private:
  std::map<std::string, std::string> entries;
  std::string text;
  bool textBuilt = false;
};
