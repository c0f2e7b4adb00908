#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Modele/Objet.h"

// The run time's string lists: strings with an object beside each (not owned), name=value pairs,
// and the texts that join or split them.
//
// TStrings is the interface every list offers; TStringList keeps its strings in memory, sorted on
// demand with the user locale's comparison (case ignored unless CaseSensitive).
//
// Thread: the owner's.
enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStrings : public TObject {
 public:
  KZ_CLASSE(TStrings, TObject)

  virtual int32_t GetCount() const = 0;
  // An index out of 0..Count-1 raises EListError "Index de liste hors limites (%d)".
  virtual String Get(int32_t AIndex) const = 0;
  virtual void Put(int32_t AIndex, StringView AChaine) = 0;
  virtual TObject* GetObject(int32_t AIndex) const = 0;
  virtual void PutObject(int32_t AIndex, TObject* AObjet) = 0;
  virtual void InsertObject(int32_t AIndex, StringView AChaine, TObject* AObjet) = 0;
  virtual void Delete(int32_t AIndex) = 0;
  virtual void Clear() = 0;

  // The index of the new string.
  virtual int32_t AddObject(StringView AChaine, TObject* AObjet);
  int32_t Add(StringView AChaine) { return AddObject(AChaine, nullptr); }
  void Insert(int32_t AIndex, StringView AChaine) { InsertObject(AIndex, AChaine, nullptr); }
  // -1 when absent.
  virtual int32_t IndexOf(StringView AChaine) const;
  int32_t IndexOfName(StringView ANom) const;
  int32_t IndexOfObject(const TObject* AObjet) const;

  // The part before the first NameValueSeparator; empty when there is none.
  String GetName(int32_t AIndex) const;
  String GetValueFromIndex(int32_t AIndex) const;
  String GetValue(StringView ANom) const;
  // Empty: the pair goes; else it is replaced, or added at the end.
  void SetValue(StringView ANom, StringView AValeur);
  char16_t NameValueSeparator = u'=';

  // Each string followed by CR LF; set: split at CR LF, LF or CR, a last line break ending the
  // last string.
  String GetText() const;
  void SetText(StringView ATexte);
  // The strings separated by Delimiter; a string holding the delimiter, the quote or (unless
  // StrictDelimiter) a character up to the space is quoted, its quotes doubled. Set: the reverse;
  // unless StrictDelimiter, spaces separate too and are skipped around delimiters.
  String GetDelimitedText() const;
  void SetDelimitedText(StringView ATexte);
  char16_t Delimiter = u',';
  char16_t QuoteChar = u'"';
  bool StrictDelimiter = false;
  // DelimitedText with ",", '"' and spaces separating.
  String GetCommaText() const;
  void SetCommaText(StringView ATexte);

  void BeginUpdate();
  void EndUpdate();

  // Before and after each change, unless an update is under way.
  std::function<void(TObject* ASender)> OnChanging;
  std::function<void(TObject* ASender)> OnChange;

 protected:
  // How two strings compare for IndexOf, IndexOfName and the sorted lists: case ignored.
  virtual int CompareStrings(StringView A, StringView B) const;
  void Changing();
  void Changed();
  [[noreturn]] static void ErreurIndex(int32_t AIndex);

 private:
  int32_t FMiseAJour = 0;
};

class TStringList : public TStrings {
 public:
  KZ_CLASSE(TStringList, TStrings)

  int32_t GetCount() const override { return static_cast<int32_t>(FElements.size()); }
  String Get(int32_t AIndex) const override;
  // Refused in a sorted list: EListError "Opération non autorisée sur une liste triée".
  void Put(int32_t AIndex, StringView AChaine) override;
  TObject* GetObject(int32_t AIndex) const override;
  void PutObject(int32_t AIndex, TObject* AObjet) override;
  // Refused in a sorted list, as Put.
  void InsertObject(int32_t AIndex, StringView AChaine, TObject* AObjet) override;
  void Delete(int32_t AIndex) override;
  void Clear() override;
  // Sorted: at its place; a duplicate is ignored (its index returned), accepted, or refused with
  // EListError "Doublons non autorisés", as Duplicates says.
  int32_t AddObject(StringView AChaine, TObject* AObjet) override;
  int32_t IndexOf(StringView AChaine) const override;

  bool GetSorted() const { return FSorted; }
  void SetSorted(bool ASorted);
  bool GetCaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool ACaseSensitive);
  TDuplicates Duplicates = dupIgnore;
  // Sorted list: whether the string is there, and AIndex its place or where it would go.
  bool Find(StringView AChaine, int32_t& AIndex) const;
  void Sort();

 protected:
  int CompareStrings(StringView A, StringView B) const override;

 private:
  struct TElement {
    String Chaine;
    TObject* Objet;
  };

  void VerifierIndex(int32_t AIndex, int32_t AMax) const;
  void Inserer(int32_t AIndex, StringView AChaine, TObject* AObjet);

  std::vector<TElement> FElements;
  bool FSorted = false;
  bool FCaseSensitive = false;
};
