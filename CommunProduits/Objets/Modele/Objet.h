#pragma once

#include <cstddef>

#include "CommunProduits/Base/Guid.h"
#include "CommunProduits/Base/String.h"

// Description of a class, standing for the platform's class reference: its name travels in files
// and on the wire, so it is written out, never taken from the C++ type.
struct TClasse {
  const char16_t* Nom;
  const TClasse* Parent;  // null for the root, TObject
  size_t TailleInstance;  // the C++ object's size, which readers count against their budget
  // The source file that declares the class, its __FILE__: relative to the source tree or to the
  // build folder in it (the build maps the tree's own path away).
  const char* Fichier;

  // The class's unit: its file without extension ("console/outils/MenuVesk"), which names the
  // header and the .cpp beside it.
  String Unite() const;

  bool HeriteDe(const TClasse& AAncetre) const {
    for (const TClasse* c = this; c; c = c->Parent)
      if (c == &AAncetre) return true;
    return false;
  }
};

// Declares the class descriptor of a class; place it in the class's public section.
#define KZ_CLASSE(Nom, ClasseParente)                                                       \
  static const TClasse& Classe() {                                                          \
    static const TClasse classe{u"" #Nom, &ClasseParente::Classe(), sizeof(Nom), __FILE__}; \
    return classe;                                                                          \
  }                                                                                         \
  const TClasse& ClasseType() const override { return Classe(); }

// Root of the classes that have a class descriptor.
class TObject {
 public:
  virtual ~TObject() = default;

  // Interface query on the object itself (its own interface table); none at this level.
  virtual bool GetInterface(const TGUID& AIid, void** AObjet) {
    (void)AIid;
    *AObjet = nullptr;
    return false;
  }

  static const TClasse& Classe() {
    static const TClasse classe{u"TObject", nullptr, sizeof(TObject), __FILE__};
    return classe;
  }
  virtual const TClasse& ClasseType() const { return Classe(); }
  String ClassName() const { return ClasseType().Nom; }

 protected:
  // Checks run by Detruire before the destructor; raising keeps the object allocated.
  virtual void AvantDestruction() {}

 private:
  friend void Detruire(TObject* AObjet);
};

// Explicit free (the platform's Free): the class's checks, then the destructor. Null is ignored.
void Detruire(TObject* AObjet);
