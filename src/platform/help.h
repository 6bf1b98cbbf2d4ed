#pragma once

namespace yorimaru {

// The program's help: the contents, the keyword index, a topic by its context number
// (11 item input, 13 item settings, 14 position correction, 15 printing from an address list),
// and closing the help window.
class Help {
public:
    virtual ~Help() = default;
    virtual void Contents() = 0;
    virtual void KeywordSearch() = 0;
    virtual void Topic(int contextNumber) = 0;
    virtual void Quit() = 0;
};

}  // namespace yorimaru
