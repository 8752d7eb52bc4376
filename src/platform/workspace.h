#pragma once
// The user's settings that the windows read (the "Workspace" section of the
// settings store): the look, the new-tab and filter toggles, and the list
// fetch deadline. Made by the application, read once at start-up, and passed
// to the main frame and its views; every change is written at once.
namespace kestrova {

class Workspace {
public:
    // The sixth look (ID_VIEW_APPLOOK_FIRST + 5).
    static constexpr int kDefaultApplicationLook = 215;
    // Seconds a list page fetch, or one page of the fetch thread, may take in all.
    static constexpr int kDefaultFetchDeadline = 20;

    // Holds the defaults until Load.
    Workspace() = default;
    // Reads the values from the settings store, in a fixed order.
    void Load();

    int applicationLook() const { return m_applicationLook; }
    void setApplicationLook(int id); // written
    bool useNewTab() const { return m_useNewTab != 0; }
    bool useWebFilter() const { return m_useWebFilter != 0; }
    bool wholeWhite() const { return m_wholeWhite != 0; }
    // The toggle rule: 0 becomes 1, anything else 0; the new value is written.
    void toggleUseNewTab();
    void toggleUseWebFilter();
    void toggleWholeWhite();
    // Seconds, 1..3600.
    int fetchDeadline() const { return m_fetchDeadline; }
    // For this run only (tests, benchmarks): not written.
    void setFetchDeadline(int seconds);

private:
    int m_applicationLook = kDefaultApplicationLook;
    int m_useNewTab = 1;
    int m_useWebFilter = 0;
    int m_wholeWhite = 0;
    int m_fetchDeadline = kDefaultFetchDeadline;
};

} // namespace kestrova
