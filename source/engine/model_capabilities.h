// Yes/no questions about the current plotter model, dialect and plot mode,
// answered from the settings record. Model capabilities live in one table of
// model keys; every predicate reads the record at the moment of the call.
#pragma once

namespace plexant {

// Model predicates (1 or 0); an unlisted or empty `plotter` text is no model.
int IsTarn3Model();            // Tarn3 cut or Tarn3M
int IsMillingModel();          // Tarn3M
int IsPrintAndCutModel();      // Pella-A, Pella-B, Pella-C, Vell
int UsesBaudrate384Setting();  // Rova-T3: serial speed from `baudrate384`

// Dialect predicates.
int IsKorvel1Language();  // `command` is "<Korvel-1>"
int IsKorvel2Language();  // `command` is "<Korvel-2>"

// Setting predicates.
int IsRegisterMarkMode();  // `tomboState` == 1
int OriginIsRight();       // `originOnLeft` == 0

}  // namespace plexant
