// The xfconf channel of one xfce4-panel: at the top of the screen, the whole width, locked,
// of the given size (in pixels), holding the given plugins in order. A plugin is its type and,
// optionally, the XML of its own properties.
export function xfcePanelChannel({ size, plugins }) {
  const ids = plugins.map((_, index) => `        <value type="int" value="${index + 1}"/>\n`).join("");
  const entries = plugins
    .map(({ type, properties }, index) => {
      const head = `    <property name="plugin-${index + 1}" type="string" value="${type}"`;
      return properties ? `${head}>\n${properties}    </property>\n` : `${head}/>\n`;
    })
    .join("");
  return `<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="${size}"/>
      <property name="plugin-ids" type="array">
${ids}      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
${entries}  </property>
</channel>
`;
}
