// The main window's handlers.
#include "app/Unit1.h"

#include "lookup/lookup_scan.h"
#include "lookup/table_file.h"

TForm1* Form1 = nullptr;

TForm1::TForm1() { ReadDescription(Form1Description()); }

void TForm1::Button1Click(framework::TObject*) {
  // The view control itself is searched, so edits made in it after loading count.
  lookup::RunLookup(*RichEdit1, Edit1->Text(), *ListBox1->Items);
}

void TForm1::FormCreate(framework::TObject*) {
  // Clears the designed placeholder texts ("Edit1", "RichEdit1"), so neither the query field nor
  // the view starts with them.
  Edit1->SetText(u"");
  RichEdit1->SetText("");
  const std::string path = lookup::TablePath(lookup::GetCurrentDir());
  RichEdit1->Lines->LoadFromFile(path);
}
