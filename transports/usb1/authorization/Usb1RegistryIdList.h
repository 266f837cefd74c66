// A list of numbers read from the transport's settings: each number an
// element <tag>n</tag> of a text value (or of the value names of a key).
// With mode 1 the list names what is allowed and allows everything while it
// is empty; any other mode makes it a list of what is refused. The base of
// the Cpd scanner's end-point filter.
#pragma once

#include <string>
#include <vector>

class Usb1RegistryIdList {
 public:
  Usb1RegistryIdList(std::string subKey, std::string valueName, std::string tag, unsigned char mode);
  virtual ~Usb1RegistryIdList();

  virtual bool isAllowed(int id);
  // Adds the numbers of the settings to the list (nothing is removed).
  virtual void update();

  void addId(int id);
  void clearIds() { ids.clear(); }
  const std::vector<int>& getIds() const { return ids; }
  // Adds the number of every <tag>...</tag> element of the text.
  void addIdsFromText(const std::string& text);

 private:
  std::vector<int> ids;
  std::string subKey;
  std::string valueName;
  std::string tag;
  unsigned char mode;
};
