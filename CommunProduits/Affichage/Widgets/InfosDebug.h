#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Controles.h"

// How controls describe themselves to the developer's structure spy: debug commands shown as
// menu entries, HTML fragments of debug information by kind, and the report of the images a
// control tree paints. Main thread.

enum TypeDebugGenerique : uint8_t {
  dgErreur,
  dgRecommande,
  dgInfosColonnes,
  dgInfosMenu,
  dgInfos,
  dgSurAccederHint
};
// Bit n for the kind of ordinal n.
using TypeEnsembleDebug = uint8_t;
constexpr TypeEnsembleDebug BitDebug(TypeDebugGenerique AGenre) {
  return static_cast<TypeEnsembleDebug>(1u << AGenre);
}
inline constexpr TypeEnsembleDebug kTousGenresDebug = 0x3F;

struct TDbgCommand;
using TCmdProc = std::function<void(const TDbgCommand& ACmd)>;

struct TDbgCommand {
  String Name;
  // The class the command is about, for the spy to find its source when Execute is unset.
  String ClassName;
  TCmdProc Execute;
  // When set, the menu entry's click handler itself.
  TNotifyEvent Event;
  int32_t Tag = 0;
  TObject* Data = nullptr;  // not owned
};

// Commands in insertion order.
class TDbgCommandList : public std::vector<TDbgCommand> {
 public:
  void AjouterCommande(const String& AName, TCmdProc AExecute, int32_t ATag = 0,
                       TObject* AData = nullptr);
  void AjouterCommandeClasse(const String& AName, const String& AClassName);
};

// At most one text per kind; a second text for a kind is appended after "<br>".
class TypeDicoDebug : public std::map<TypeDebugGenerique, String> {
 public:
  void Ajouter(TypeDebugGenerique AGenre, const String& ATexte);
  // AAutre's entries added in its order, then AAutre freed; nothing for null.
  void Fusionner(std::unique_ptr<TypeDicoDebug>& AAutre);
};

class ICommandesDebug : public IInterface {
 public:
  static constexpr TGUID IID{"{D1C61374-9EB3-4179-8008-1CEA370231E3}"};
  using Parent = IInterface;

  virtual std::unique_ptr<TDbgCommandList> GetCommandesDebug() = 0;
};

class IInfoDebug : public IInterface {
 public:
  static constexpr TGUID IID{"{F5184480-4CA9-4F10-9080-C198C66A1602}"};
  using Parent = IInterface;

  // AGenres: the kinds the spy shows; an implementer may ignore it. Null for nothing.
  virtual std::unique_ptr<TypeDicoDebug> GetInfosDebug(TypeEnsembleDebug AGenres) = 0;
};

// In red bold, for dgErreur entries.
String FormaterErreurDebug(StringView ATexte);
// "(left,top) (right,bottom)".
String RectVersTexteDebug(const TRect& ARect);
// "#E001:" then a blank and the glyph's name when the icon font's table knows the code.
String DescriptionCaracterePicto(char16_t ACaractere);
// The HTML table of the icon-font texts, resource images and raw texts AControle and its windowed
// descendants paint, repainted at once; empty when they paint none. With AIncorporer the pictures
// carry their data, else they refer to the font and the image cache.
String RapportImagesControle(TControl& AControle, bool AIncorporer);
