#pragma once

#include <initializer_list>
#include <vector>

// A unit of code with what it registers at start-up and frees at the end. Registrations happen
// here, in an order the program states, never in static constructors.
struct TModule {
  const char* Nom;
  void (*Initialiser)();  // may be null
  void (*Finaliser)();    // may be null
};

// Initialises a program's modules in the order given and finalises them in reverse when it ends.
// A module whose initialisation raises is not finalised; those before it are, then the error goes on.
class TModulesProgramme {
 public:
  explicit TModulesProgramme(std::initializer_list<TModule> AModules);
  ~TModulesProgramme();

  TModulesProgramme(const TModulesProgramme&) = delete;
  TModulesProgramme& operator=(const TModulesProgramme&) = delete;

 private:
  void Finaliser() noexcept;

  std::vector<TModule> FInitialises;
};
