#include "framework/TabPanel.h"

#include <QTabWidget>

namespace {
QTabWidget& TabsOf(const Control& control) { return *static_cast<QTabWidget*>(control.Widget()); }
}  // namespace

TabPanel::TabPanel(class Window& window, std::string name) : Control(window, std::move(name)) {
  auto* tabs = new QTabWidget();
  // The pages stay empty: the controls on them are the window's own, shown and hidden here.
  QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [this] { ShowCurrentPage(); });
  SetWidget(tabs);
}

TabPanel::~TabPanel() {
  // The controls on the pages may already be gone; the tabs must not reach them while they go.
  QObject::disconnect(&TabsOf(*this), &QTabWidget::currentChanged, nullptr, nullptr);
}

void TabPanel::SetTabDefinition(const std::string& titles) {
  QTabWidget& tabs = TabsOf(*this);
  while (tabs.count() > 0) {
    QWidget* page = tabs.widget(0);
    tabs.removeTab(0);
    delete page;
  }
  for (const QString& title : QString::fromStdString(titles).split(QLatin1Char('\r'))) {
    tabs.addTab(new QWidget(), title);
  }
}

int32_t TabPanel::PanelCount() const { return TabsOf(*this).count(); }

std::string TabPanel::Caption(int32_t index) const { return TabsOf(*this).tabText(index).toStdString(); }

int32_t TabPanel::Value() const { return TabsOf(*this).currentIndex(); }

void TabPanel::SetValue(int32_t value) {
  if (value >= 0 && value < PanelCount()) TabsOf(*this).setCurrentIndex(value);
}

void TabPanel::SetTextStyle(const TextStyle& style) {
  framework_internal::ApplyTextStyle(TabsOf(*this), style);
}

void TabPanel::AddToPage(Control& control, int32_t page) {
  pageControls_.emplace_back(&control, page);
  ShowCurrentPage();
}

void TabPanel::ShowCurrentPage() {
  const int32_t current = Value();
  for (const auto& [control, page] : pageControls_) control->Widget()->setVisible(page == current);
}
