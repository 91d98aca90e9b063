// What the document room offers the rooms above it and the tests, beside the
// document model (document.h): its suite records, the spot colours and art
// sets of the current document, and the Draw Art ports.
#pragma once
#include <string>

#include "hostsdk/hostsdk.h"

namespace standin {

// "AI Draw Art Suite" ports not disposed.
int LiveDrawPortCount();

// Spot colours of the current document (see "AI Custom Color Suite").
hostsdk::CustomColorHandle AddSpotColor(const std::string& name, const hostsdk::CustomColor& definition);
// Art sets made and not yet disposed.
int LiveArtSetCount();

}  // namespace standin

namespace standin {
class Document;
}

namespace standin::detail {

// The suite records this room serves, one getter per suite.
const hostsdk::AILayerSuite* LayerSuiteRecord();
const hostsdk::AIArtSuite* ArtSuiteRecord();
const hostsdk::AIPathSuite* PathSuiteRecord();
const hostsdk::AITagSuite* TagSuiteRecord();
const hostsdk::AIArtSetSuite* ArtSetSuiteRecord();
const hostsdk::AIPathStyleSuite* PathStyleSuiteRecord();
const hostsdk::AICustomColorSuite* CustomColorSuiteRecord();
const hostsdk::AIColorConversionSuite* ColorConversionSuiteRecord();
const hostsdk::AIBlendStyleSuite* BlendStyleSuiteRecord();
const hostsdk::AIMatchingArtSuite* MatchingArtSuiteRecord();
const hostsdk::AIDrawArtSuite* DrawArtSuiteRecord();
const hostsdk::AITransformArtSuite* TransformArtSuiteRecord();
const hostsdk::AISwatchListSuite* SwatchListSuiteRecord();

// A selected container selected with all it holds, as a person's selection
// is: all art inside art whose flag is set gets the flag too (a layer's group
// neither gives nor takes it). The SVG reader calls it on what it read.
void SelectWithAllItHolds(Document& doc);

// Forgets every Draw Art port (part of ResetHost).
void ResetDrawPorts();
// A fresh empty current document and no art sets.
void ResetDocumentState();

}  // namespace standin::detail
