#pragma once

#include <vector>

// Marks classes used only through static members (class methods and class variables).
class TClasseNonInstanciable {
 public:
  TClasseNonInstanciable() = delete;
};

enum TypeGenreClasseFinalisable { cfFinalisationPrecoce, cfFinalisationTardive, cfFinalisationThread };

// A class holder is registered by its Finaliser, which frees what its class variables hold.
using TypeClasseFinalisable = void (*)();

// Holders of class-level state finalised in order at shutdown, last registered first:
//   early  (application object's end):  early list, then the calling thread's list;
//   late   (program's modules' end):    early list, the calling thread's list, then the late list;
//   thread (a worker's end):            the calling thread's list only.
// The early and late lists are process-wide and unlocked: singletons are created on the main thread.
class TClasseFinalisable : public TClasseNonInstanciable {
 public:
  // No duplicate check: a class registered twice is finalised twice.
  static void EnregistrerPourFinalisation(TypeClasseFinalisable AClasse,
                                          TypeGenreClasseFinalisable AGenre);
  template <class T>
  static void EnregistrerPourFinalisation(TypeGenreClasseFinalisable AGenre) {
    EnregistrerPourFinalisation(&T::Finaliser, AGenre);
  }

  static void FinaliserTout(TypeGenreClasseFinalisable AGenre);

  // After the late phase: drops the lists' storage without calling anything.
  static void LibererListes();
};
