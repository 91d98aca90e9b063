// The host's menus, notifiers, tools and annotators: registries that
// keep what each plug-in added, in order, with its owner and state, and the
// control functions that deliver menu commands, notifications, tool events
// and annotation calls to the owning plug-in. Removed entries stay allocated
// so that their handles remain detectably invalid.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/files/room.h"
#include "host/runtime/host_state.h"
#include "room.h"

namespace standin {
namespace {

struct MenuGroup {
    MenuGroupInfo info;
};
struct MenuItem {
    MenuItemInfo info;
    bool removed = false;
    bool hostItem = false;  // one of the host's own plug-ins' items (AddHostMenuItem)
};
struct Notifier {
    NotifierInfo info;
};
struct Tool {
    ToolInfo info;
};
struct Annotator {
    AnnotatorInfo info;
};
struct Registries {
    Tool* currentTool = nullptr;  // the tool the user chose last; null: none
    std::vector<std::unique_ptr<MenuGroup>> groups;
    std::vector<std::unique_ptr<MenuItem>> items;  // in the order added; removed ones flagged
    std::vector<std::unique_ptr<Notifier>> notifiers;
    std::vector<std::unique_ptr<Tool>> tools;
    std::vector<std::unique_ptr<Annotator>> annotators;
};

// Groups every host has before any plug-in adds to them.
constexpr const char* kHostGroups[] = {"Export Document", "Tool Palettes", "Palettes"};

Registries& Reg() {
    static Registries* registries = new Registries;  // never destroyed: suites may be called during exit
    return *registries;
}

void AddHostGroups(Registries& reg) {
    for (const char* name : kHostGroups) {
        auto group = std::make_unique<MenuGroup>();
        group->info.name = name;
        group->info.hostGroup = true;
        reg.groups.push_back(std::move(group));
    }
}

MenuGroup* FindGroup(const std::string& name) {
    for (auto& group : Reg().groups)
        if (group->info.name == name) return group.get();
    return nullptr;
}

MenuItem* LiveItem(hostsdk::MenuItemHandle handle) {
    for (auto& item : Reg().items)
        if (reinterpret_cast<hostsdk::MenuItemHandle>(item.get()) == handle && !item->removed) return item.get();
    return nullptr;
}

std::vector<MenuItem*> LiveItems() {
    std::vector<MenuItem*> live;
    for (auto& item : Reg().items)
        if (!item->removed) live.push_back(item.get());
    return live;
}

template <class Entry, class Handle>
Entry* FindEntry(std::vector<std::unique_ptr<Entry>>& entries, Handle handle) {
    for (auto& entry : entries)
        if (reinterpret_cast<Handle>(entry.get()) == handle) return entry.get();
    return nullptr;
}

// A new entry with that information, kept at the end of its registry; its
// handle in *out.
template <class Entry, class Handle>
hostsdk::HostError AddEntry(std::vector<std::unique_ptr<Entry>>& entries, decltype(Entry::info) info, Handle* out) {
    auto entry = std::make_unique<Entry>();
    entry->info = std::move(info);
    *out = reinterpret_cast<Handle>(entry.get());
    entries.push_back(std::move(entry));
    return hostsdk::kNoError;
}

// Sets whether the entry of that handle is active: only an active one is called.
template <class Entry, class Handle>
hostsdk::HostError SetEntryActive(std::vector<std::unique_ptr<Entry>>& entries, Handle handle, bool active) {
    Entry* entry = FindEntry(entries, handle);
    if (entry == nullptr) return hostsdk::kBadParameterError;
    entry->info.active = active;
    return hostsdk::kNoError;
}

// ---- AI Menu Suite

hostsdk::HostError CountMenuItems(int32_t* count) {
    STANDIN_ENTER("AI Menu Suite.CountMenuItems");
    if (count == nullptr) return hostsdk::kBadParameterError;
    *count = static_cast<int32_t>(LiveItems().size());
    return hostsdk::kNoError;
}

hostsdk::HostError GetNthMenuItem(int32_t n, hostsdk::MenuItemHandle* item) {
    STANDIN_ENTER("AI Menu Suite.GetNthMenuItem");
    if (item == nullptr) return hostsdk::kBadParameterError;
    *item = nullptr;
    const auto live = LiveItems();
    if (n < 0 || n >= static_cast<int32_t>(live.size())) return hostsdk::kBadParameterError;
    *item = reinterpret_cast<hostsdk::MenuItemHandle>(live[n]);
    return hostsdk::kNoError;
}

hostsdk::HostError GetMenuItemName(hostsdk::MenuItemHandle handle, const char** name) {
    STANDIN_ENTER("AI Menu Suite.GetMenuItemName");
    MenuItem* item = LiveItem(handle);
    if (name == nullptr || item == nullptr) return hostsdk::kBadParameterError;
    *name = item->info.name.c_str();
    return hostsdk::kNoError;
}

hostsdk::HostError GetMenuItemPlugin(hostsdk::MenuItemHandle handle, hostsdk::PluginRef* owner) {
    STANDIN_ENTER("AI Menu Suite.GetMenuItemPlugin");
    MenuItem* item = LiveItem(handle);
    if (owner == nullptr || item == nullptr) return hostsdk::kBadParameterError;
    *owner = item->info.owner;
    return hostsdk::kNoError;
}

hostsdk::HostError AddMenuItem(hostsdk::PluginRef owner, const char* name, const char* group, const char* text,
                               int32_t options, hostsdk::MenuItemHandle* out) {
    if (out != nullptr) *out = nullptr;
    STANDIN_ENTER("AI Menu Suite.AddMenuItem");
    if (name == nullptr || group == nullptr || text == nullptr || out == nullptr || FindGroup(group) == nullptr)
        return hostsdk::kBadParameterError;
    return AddEntry(Reg().items, MenuItemInfo{name, group, text, options, true, false, 0, 0, owner}, out);
}

hostsdk::HostError AddGroup(const char* name, int32_t options, const std::string& parentItem,
                            const std::string& nearGroup, hostsdk::MenuGroupHandle* out) {
    if (out != nullptr) *out = nullptr;
    if (name == nullptr || out == nullptr) return hostsdk::kBadParameterError;
    // A group another plug-in already made is shared, not made twice.
    if (MenuGroup* existing = FindGroup(name)) {
        *out = reinterpret_cast<hostsdk::MenuGroupHandle>(existing);
        return hostsdk::kNoError;
    }
    return AddEntry(Reg().groups, MenuGroupInfo{name, options, parentItem, nearGroup, false}, out);
}

hostsdk::HostError AddMenuGroupAsSubMenu(const char* name, int32_t options, hostsdk::MenuItemHandle parent,
                                         hostsdk::MenuGroupHandle* out) {
    if (out != nullptr) *out = nullptr;
    STANDIN_ENTER("AI Menu Suite.AddMenuGroupAsSubMenu");
    MenuItem* item = LiveItem(parent);
    if (item == nullptr) return hostsdk::kBadParameterError;
    return AddGroup(name, options, item->info.name, "", out);
}

hostsdk::HostError AddMenuGroup(const char* name, int32_t options, const char* nearGroup,
                                hostsdk::MenuGroupHandle* out) {
    if (out != nullptr) *out = nullptr;
    STANDIN_ENTER("AI Menu Suite.AddMenuGroup");
    if (nearGroup == nullptr || FindGroup(nearGroup) == nullptr) return hostsdk::kBadParameterError;
    return AddGroup(name, options, "", nearGroup, out);
}

hostsdk::HostError RemoveMenuItem(hostsdk::MenuItemHandle handle) {
    STANDIN_ENTER("AI Menu Suite.RemoveMenuItem");
    MenuItem* item = LiveItem(handle);
    if (item == nullptr) return hostsdk::kBadParameterError;
    item->removed = true;
    return hostsdk::kNoError;
}

hostsdk::HostError SetItemEnabled(hostsdk::MenuItemHandle handle, bool enabled) {
    STANDIN_ENTER("AI Menu Suite.SetItemEnabled");
    MenuItem* item = LiveItem(handle);
    if (item == nullptr) return hostsdk::kBadParameterError;
    item->info.enabled = enabled;
    return hostsdk::kNoError;
}

hostsdk::HostError SetItemChecked(hostsdk::MenuItemHandle handle, bool checked) {
    STANDIN_ENTER("AI Menu Suite.SetItemChecked");
    MenuItem* item = LiveItem(handle);
    if (item == nullptr) return hostsdk::kBadParameterError;
    item->info.checked = checked;
    return hostsdk::kNoError;
}

hostsdk::HostError SetItemText(hostsdk::MenuItemHandle handle, const char* text) {
    STANDIN_ENTER("AI Menu Suite.SetItemText");
    MenuItem* item = LiveItem(handle);
    if (item == nullptr || text == nullptr) return hostsdk::kBadParameterError;
    item->info.text = text;
    return hostsdk::kNoError;
}

hostsdk::HostError SetItemCmd(hostsdk::MenuItemHandle handle, char key, int16_t modifiers) {
    STANDIN_ENTER("AI Menu Suite.SetItemCmd");
    MenuItem* item = LiveItem(handle);
    if (item == nullptr) return hostsdk::kBadParameterError;
    item->info.commandKey = key;
    item->info.commandModifiers = modifiers;
    return hostsdk::kNoError;
}

const hostsdk::AIMenuSuite kMenuSuite{CountMenuItems, GetNthMenuItem, GetMenuItemName, GetMenuItemPlugin,
                                      AddMenuItem,    AddMenuGroupAsSubMenu, AddMenuGroup, RemoveMenuItem,
                                      SetItemEnabled, SetItemChecked, SetItemText, SetItemCmd};

// ---- AI Notifier Suite

hostsdk::HostError AddNotifier(hostsdk::PluginRef owner, const char* name, const char* type,
                               hostsdk::NotifierHandle* out) {
    if (out != nullptr) *out = nullptr;
    STANDIN_ENTER("AI Notifier Suite.AddNotifier");
    if (name == nullptr || type == nullptr || out == nullptr) return hostsdk::kBadParameterError;
    return AddEntry(Reg().notifiers, NotifierInfo{name, type, true, owner}, out);
}

hostsdk::HostError SetNotifierActive(hostsdk::NotifierHandle handle, bool active) {
    STANDIN_ENTER("AI Notifier Suite.SetNotifierActive");
    return SetEntryActive(Reg().notifiers, handle, active);
}

hostsdk::HostError IsNotifierActive(hostsdk::NotifierHandle handle, bool* active) {
    STANDIN_ENTER("AI Notifier Suite.IsNotifierActive");
    Notifier* notifier = FindEntry(Reg().notifiers, handle);
    if (notifier == nullptr || active == nullptr) return hostsdk::kBadParameterError;
    *active = notifier->info.active;
    return hostsdk::kNoError;
}

const hostsdk::AINotifierSuite kNotifierSuite{AddNotifier, SetNotifierActive, IsNotifierActive};

// ---- AI Tool Suite

hostsdk::HostError AddTool(hostsdk::PluginRef owner, const char* name, const char* title, const char* tip,
                           int32_t options, int32_t iconId, int32_t alternateIconId, int32_t group, int32_t toolset,
                           hostsdk::ToolHandle* out) {
    if (out != nullptr) *out = nullptr;
    STANDIN_ENTER("AI Tool Suite.AddTool");
    if (name == nullptr || title == nullptr || tip == nullptr || out == nullptr) return hostsdk::kBadParameterError;
    return AddEntry(Reg().tools,
                    ToolInfo{name, title, tip, options, iconId, alternateIconId, group, toolset,
                             static_cast<int32_t>(Reg().tools.size()), owner},
                    out);
}

hostsdk::HostError GetToolNumberFromName(const char* name, int32_t* number) {
    if (number != nullptr) *number = hostsdk::kNoToolNumber;
    STANDIN_ENTER("AI Tool Suite.GetToolNumberFromName");
    if (name == nullptr || number == nullptr) return hostsdk::kBadParameterError;
    for (auto& tool : Reg().tools) {
        if (tool->info.name == name) {
            *number = tool->info.number;
            return hostsdk::kNoError;
        }
    }
    return hostsdk::kBadParameterError;
}

const hostsdk::AIToolSuite kToolSuite{AddTool, GetToolNumberFromName};

// ---- AI Annotator Suite

hostsdk::HostError AddAnnotator(hostsdk::PluginRef owner, const char* name, hostsdk::AnnotatorHandle* out) {
    if (out != nullptr) *out = nullptr;
    STANDIN_ENTER("AI Annotator Suite.AddAnnotator");
    if (name == nullptr || out == nullptr) return hostsdk::kBadParameterError;
    return AddEntry(Reg().annotators, AnnotatorInfo{name, true, owner}, out);
}

hostsdk::HostError SetAnnotatorActive(hostsdk::AnnotatorHandle handle, bool active) {
    STANDIN_ENTER("AI Annotator Suite.SetAnnotatorActive");
    return SetEntryActive(Reg().annotators, handle, active);
}

hostsdk::HostError InvalidateAnnotationRect(hostsdk::DocumentViewHandle view, const hostsdk::IntRect* rect) {
    STANDIN_ENTER("AI Annotator Suite.InvalidateAnnotationRect");
    if (view != detail::FrontView() || rect == nullptr) return hostsdk::kBadParameterError;
    detail::InvalidateViewRect(*rect);
    return hostsdk::kNoError;
}

const hostsdk::AIAnnotatorSuite kAnnotatorSuite{AddAnnotator, SetAnnotatorActive, InvalidateAnnotationRect};

}  // namespace

namespace detail {

const hostsdk::AIMenuSuite* MenuSuiteRecord() { return &kMenuSuite; }
const hostsdk::AINotifierSuite* NotifierSuiteRecord() { return &kNotifierSuite; }
const hostsdk::AIToolSuite* ToolSuiteRecord() { return &kToolSuite; }
const hostsdk::AIAnnotatorSuite* AnnotatorSuiteRecord() { return &kAnnotatorSuite; }

void ResetUiRegistries() {
    Registries& reg = Reg();
    reg = Registries{};
    AddHostGroups(reg);
    ResetPanels();
}

hostsdk::MenuItemHandle AddHostMenuItem(hostsdk::PluginRef owner, const std::string& name, const std::string& group) {
    auto item = std::make_unique<MenuItem>();
    item->info = MenuItemInfo{name, group, name, 0, true, false, 0, 0, owner};
    item->hostItem = true;
    auto handle = reinterpret_cast<hostsdk::MenuItemHandle>(item.get());
    Reg().items.push_back(std::move(item));
    return handle;
}

void RemoveHostMenuItems(hostsdk::PluginRef owner) {
    for (auto& item : Reg().items)
        if (item->info.owner == owner) item->removed = true;
}

}  // namespace detail

// ---- Control API

std::vector<MenuItemInfo> MenuItems() {
    std::vector<MenuItemInfo> infos;
    for (MenuItem* item : LiveItems())
        if (!item->hostItem) infos.push_back(item->info);
    return infos;
}

std::vector<MenuGroupInfo> MenuGroups() {
    std::vector<MenuGroupInfo> infos;
    for (auto& group : Reg().groups) infos.push_back(group->info);
    return infos;
}

hostsdk::MenuItemHandle FindMenuItem(const std::string& name) {
    for (MenuItem* item : LiveItems())
        if (item->info.name == name) return reinterpret_cast<hostsdk::MenuItemHandle>(item);
    return nullptr;
}

const MenuItemInfo* MenuItemState(hostsdk::MenuItemHandle handle) {
    MenuItem* item = LiveItem(handle);
    return item ? &item->info : nullptr;
}

std::vector<NotifierInfo> Notifiers() {
    std::vector<NotifierInfo> infos;
    for (auto& notifier : Reg().notifiers) infos.push_back(notifier->info);
    return infos;
}

std::vector<ToolInfo> Tools() {
    std::vector<ToolInfo> infos;
    for (auto& tool : Reg().tools) infos.push_back(tool->info);
    return infos;
}

std::vector<AnnotatorInfo> Annotators() {
    std::vector<AnnotatorInfo> infos;
    for (auto& annotator : Reg().annotators) infos.push_back(annotator->info);
    return infos;
}

int32_t DeliverMenuCommand(hostsdk::PluginMainProc main, const std::string& name, const char* selector) {
    hostsdk::MenuItemHandle item = FindMenuItem(name);
    if (item == nullptr || main == nullptr) return kMenuCommandNotFound;
    if (!LiveItem(item)->info.enabled) return kMenuCommandDisabled;
    // A sibling's item goes to the sibling, as the host sends every command to the item's owner.
    const MenuItemInfo& info = LiveItem(item)->info;
    const auto sibling = detail::State().pluginMains.find(info.owner);
    if (info.owner != GetPluginRef() && sibling != detail::State().pluginMains.end()) main = sibling->second;
    hostsdk::MenuMessage message{NewMessageData(), item};
    BeginTransaction();  // each message is one undoable change
    return main(hostsdk::kCallerMenu, selector, &message);
}

int32_t FireNotifier(hostsdk::PluginMainProc main, const std::string& type, int* delivered) {
    if (delivered != nullptr) *delivered = 0;
    int32_t result = 0;
    // Handles, not references: a notifier may be added while another is served.
    std::vector<Notifier*> targets;
    for (auto& notifier : Reg().notifiers)
        if (notifier->info.type == type && notifier->info.active) targets.push_back(notifier.get());
    for (Notifier* notifier : targets) {
        hostsdk::NotifierMessage message{NewMessageData(), reinterpret_cast<hostsdk::NotifierHandle>(notifier),
                                         notifier->info.type.c_str(), nullptr};
        BeginTransaction();  // each message is one undoable change
        result = main(hostsdk::kCallerNotifier, hostsdk::kSelectorNotify, &message);
        if (delivered != nullptr) ++*delivered;
    }
    return result;
}

int32_t SendToolEvent(hostsdk::PluginMainProc main, const std::string& toolName, const char* selector, double x,
                      double y, int32_t modifiers) {
    for (auto& tool : Reg().tools) {
        if (tool->info.name != toolName) continue;
        hostsdk::ToolMessage message{NewMessageData(), reinterpret_cast<hostsdk::ToolHandle>(tool.get()), x, y,
                                     modifiers};
        BeginTransaction();  // each message is one undoable change
        return main(hostsdk::kCallerTool, selector, &message);
    }
    return kMenuCommandNotFound;
}

int32_t ChooseTool(hostsdk::PluginMainProc main, const std::string& toolName, ToolChoice choice, int* delivered) {
    if (delivered != nullptr) *delivered = 0;
    Registries& reg = Reg();
    Tool* tool = nullptr;
    for (auto& t : reg.tools)
        if (t->info.name == toolName) tool = t.get();
    if (tool == nullptr || main == nullptr) return kMenuCommandNotFound;
    auto send = [&](Tool* to, const char* selector) {
        hostsdk::ToolMessage message{NewMessageData(), reinterpret_cast<hostsdk::ToolHandle>(to), 0, 0, 0};
        BeginTransaction();  // each message is one undoable change
        if (delivered != nullptr) ++*delivered;
        return main(hostsdk::kCallerTool, selector, &message);
    };
    if (choice == ToolChoice::Deselect) {
        if (reg.currentTool != tool) return 0;
        reg.currentTool = nullptr;
        return send(tool, hostsdk::kSelectorToolDeselect);
    }
    if (choice == ToolChoice::Select && reg.currentTool == tool) choice = ToolChoice::Reselect;
    if (choice == ToolChoice::Reselect && reg.currentTool == tool) return send(tool, hostsdk::kSelectorToolReselect);
    // Choosing another tool deselects the one chosen before.
    if (reg.currentTool != nullptr && reg.currentTool != tool) {
        Tool* previous = reg.currentTool;
        reg.currentTool = nullptr;
        if (const int32_t result = send(previous, hostsdk::kSelectorToolDeselect); result != 0) return result;
    }
    reg.currentTool = tool;
    return send(tool, hostsdk::kSelectorToolSelect);
}

std::string CurrentToolName() {
    const Tool* tool = Reg().currentTool;
    return tool == nullptr ? "" : tool->info.name;
}

int32_t SendAnnotation(hostsdk::PluginMainProc main, const std::string& annotatorName, const char* selector,
                       int* delivered) {
    if (delivered != nullptr) *delivered = 0;
    for (auto& annotator : Reg().annotators) {
        if (annotator->info.name != annotatorName) continue;
        if (!annotator->info.active) return 0;
        hostsdk::AnnotatorMessage message{NewMessageData(), reinterpret_cast<hostsdk::AnnotatorHandle>(annotator.get()),
                                          detail::FrontView(), detail::AnnotatorDrawer()};
        if (delivered != nullptr) *delivered = 1;
        return main(hostsdk::kCallerAnnotation, selector, &message);
    }
    return kMenuCommandNotFound;
}

}  // namespace standin
