// Opaque handles the host hands to the plug-in. The plug-in only stores and
// compares them; what they point at is the host's.
#pragma once

namespace hostsdk {

using PluginRef = struct PluginOpaque*;
using PluginAccessRef = struct PluginAccessOpaque*;
using MenuItemHandle = struct MenuItemOpaque*;
using MenuGroupHandle = struct MenuGroupOpaque*;
using NotifierHandle = struct NotifierOpaque*;
using ToolHandle = struct ToolOpaque*;
using AnnotatorHandle = struct AnnotatorOpaque*;
using PanelHandle = struct PanelOpaque*;
using DialogRef = struct DialogOpaque*;
using ItemRef = struct ItemOpaque*;
using LayerHandle = struct LayerOpaque*;
using ArtHandle = struct ArtOpaque*;
using DocumentViewHandle = struct DocumentViewOpaque*;
using AnnotatorDrawerHandle = struct AnnotatorDrawerOpaque*;
using FileFormatHandle = struct FileFormatOpaque*;
using HostBlock = void*;  // a memory block of the "AI Block Suite"

}  // namespace hostsdk
