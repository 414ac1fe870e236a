// Photos as cameras and phones store them, made by ImageMagick and exiftool
// (photo-files-test makes them and names their folder in QV_PHOTO_DIR):
// opened upright by every route, and saved with what their files carried
// into every format. The script then reads the saved files with the same
// tools.
#include <cstdlib>
#include <string>

#include "Application.h"
#include "EditorFixture.h"
#include "FileDialogs.h"
#include "ImageFiles.h"

namespace {

std::wstring PhotoFolder() {
  const char* folder = std::getenv("QV_PHOTO_DIR");
  return folder ? app::Widen(folder, CP_ACP) : L"";
}

class PhotoFiles : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    FPhotos = PhotoFolder();
    if (FPhotos.empty()) GTEST_SKIP() << "the photos are made by editor/app/tests/photo-files-test";
  }
  std::wstring Photo(const std::wstring& name) const { return FPhotos + L"\\" + name; }
  // The upright picture each stored way of `ext` must open as: ImageMagick's
  // own reading of the JPEG file turned upright; the lossless picture itself.
  TBitmap32 Upright(int orientation, const std::wstring& ext) const {
    return app::ReadImageFile(ext == L"jpg" ? Photo(L"reference-" + std::to_wstring(orientation) + L".png")
                                            : Photo(L"upright.png"));
  }
  void SaveAs(const std::wstring& path) {
    ModalScript script({ModalScript::ChooseFile(path)});
    FMain->ClickSaveImageFile();
    ASSERT_EQ(script.Seen().size(), 1u);
  }

  std::wstring FPhotos;
};

TEST_F(PhotoFiles, EveryStoredOrientationOpensUpright) {
  for (const std::wstring ext : {L"jpg", L"png", L"tif"})
    for (int orientation = 1; orientation <= 8; ++orientation) {
      SCOPED_TRACE(app::Narrow(ext) + " " + std::to_string(orientation));
      const std::wstring name = L"turned-" + std::to_wstring(orientation) + L"." + ext;
      const TBitmap32 opened = app::ReadImageFile(Photo(name));
      EXPECT_TRUE(opened.SamePixels(Upright(orientation, ext)));
      int w = 0, h = 0;
      const TBitmap32 preview = app::ReadImagePreview(Photo(name), 200, 200, w, h);
      EXPECT_EQ(w, opened.Width()) << "the open dialog's preview";
      EXPECT_EQ(h, opened.Height());
      EXPECT_EQ(preview.Width() > preview.Height(), opened.Width() > opened.Height());
    }
}

TEST_F(PhotoFiles, TheCommandLineADropAndOpenAllOpenUpright) {
  StartEditor(Photo(L"turned-6.jpg"));
  ASSERT_TRUE(FMain->ActiveChild());
  EXPECT_TRUE(FMain->ActiveChild()->ImgView().Bitmap().SamePixels(Upright(6, L"jpg"))) << "command line";
  SendMessageW(FMain->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf({Photo(L"turned-8.jpg")})), 0);
  EXPECT_TRUE(FMain->ActiveChild()->ImgView().Bitmap().SamePixels(Upright(8, L"jpg"))) << "drop";
  TChildForm* opened = Open(Photo(L"turned-5.png"));
  ASSERT_TRUE(opened);
  EXPECT_TRUE(opened->ImgView().Bitmap().SamePixels(Upright(5, L"png"))) << "Open";
}

TEST_F(PhotoFiles, SavedTurnedIntoEveryFormatWithWhatTheFileCarried) {
  StartEditor();
  TChildForm* child = Open(Photo(L"camera.jpg"));
  ASSERT_TRUE(child);
  EXPECT_FALSE(child->Metadata().exif.empty());
  EXPECT_FALSE(child->Metadata().xmp.empty());
  EXPECT_FALSE(child->Metadata().iptc.empty());
  EXPECT_FALSE(child->Metadata().icc.empty());
  const TBitmap32& image = child->ImgView().Bitmap();
  ASSERT_EQ(image.Width(), 64) << "stored 96 x 64, turned";
  ASSERT_EQ(image.Height(), 96);
  // An edit that changes the size: a quarter turn right.
  {
    ModalScript script({ModalScript::Press(IDOK)});
    FMain->ClickRotateImage();
  }
  ASSERT_EQ(child->ImgView().Bitmap().Width(), 96);
  CreateDirectoryW(Photo(L"saved").c_str(), nullptr);
  for (const wchar_t* name : {L"camera.jpg", L"camera.png", L"camera.tif", L"camera.bmp"}) {
    SCOPED_TRACE(app::Narrow(name));
    SaveAs(Photo(L"saved\\") + name);
    const TBitmap32 back = app::ReadImageFile(Photo(L"saved\\") + name);
    EXPECT_EQ(back.Width(), 96) << "not turned again on reading";
    EXPECT_EQ(back.Height(), 64);
  }
  // A copy pasted into a window of its own carries none of it.
  FMain->ClickToolButtonCopy();
  FMain->ClickToolButtonPaste();
  ASSERT_NE(FMain->ActiveChild(), child);
  EXPECT_TRUE(FMain->ActiveChild()->Metadata().Empty());
}

TEST_F(PhotoFiles, EachOrientationSavedIsUprightOnce) {
  StartEditor();
  for (int orientation = 1; orientation <= 8; ++orientation) {
    TChildForm* child = Open(Photo(L"turned-" + std::to_wstring(orientation) + L".jpg"));
    ASSERT_TRUE(child);
    for (const wchar_t* ext : {L".png", L".jpg"}) SaveAs(Photo(L"saved\\turned-" + std::to_wstring(orientation) + ext));
  }
}

TEST_F(PhotoFiles, TheSaveDialogSaysBmpFilesKeepNoneOfIt) {
  StartEditor();
  ASSERT_TRUE(Open(Photo(L"camera.jpg")));
  std::wstring forJpeg, forBmp;
  ModalScript script({[&](HWND dialog) {
    forJpeg = WindowCaption(GetDlgItem(dialog, app::kMetadataNoteId));
    SendDlgItemMessageW(dialog, 0x470 /* cmb1, the file types */, CB_SETCURSEL, 0, 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(0x470, CBN_SELENDOK), LPARAM(GetDlgItem(dialog, 0x470)));
    forBmp = WindowCaption(GetDlgItem(dialog, app::kMetadataNoteId));
    ModalScript::Press(IDCANCEL)(dialog);
  }});
  FMain->ClickSaveImageFile();
  ASSERT_EQ(script.Seen().size(), 1u);
  EXPECT_EQ(forJpeg, L"The photo's metadata and colour profile are kept.");
  EXPECT_EQ(forBmp, L"BMP files keep none of the photo's metadata or colour profile.");
}

}  // namespace
